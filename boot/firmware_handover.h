#pragma once

#include <cstdint>

// The door from the UEFI stub into the start-up code, which unpacks the kernel to `kernel_address`
// and enters it with the device tree. Boot services must be gone.
extern "C" [[noreturn]] void firmware_handover_entry(uint32_t kernel_address, const void* tree,
                                                     uint32_t tree_bytes);
