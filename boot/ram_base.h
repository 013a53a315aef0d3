#pragma once

#include <cstdint>

namespace boot {

// Where RAM starts according to the boot loader's device tree, rounded up to KERNEL_BASE_ALIGNMENT.
// Returns `guess` if `tree` is no tree that settles the question, or if the guess lies in RAM and
// the tree names no usable range.
// Runs with the MMU off and before the fix-up, and writes nothing but its stack.
extern "C" uint32_t ram_base_from_devicetree(uint32_t guess, const void* tree);

}  // namespace boot
