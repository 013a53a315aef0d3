#pragma once

#include "efi/uefi/base.h"

namespace efi {

// The pages that the kernel is unpacked into, with room for a translation table below it.
struct kernel_area {
  uint32_t kernel_address;
  uint32_t reserve_address;
  uint32_t reserve_bytes;
};

// Places the area as low as it can.
[[nodiscard]] EFI_STATUS reserve_kernel_area(kernel_area& area);

}  // namespace efi
