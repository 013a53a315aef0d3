// Randomness from the firmware.
#pragma once

#include "efi/uefi/base.h"

namespace efi {

// Installs a seed for the kernel's generator, made of bytes from the RNG protocol, the variable
// "RandomSeed", which is deleted, and an earlier stage's table, which is wiped. Without any new
// bytes that earlier table stays as it is. No seed byte is left in freed memory.
EFI_STATUS install_random_seed_table();

[[nodiscard]] EFI_STATUS rng_read_bytes(uint32_t length, uint8_t* buffer);

}  // namespace efi
