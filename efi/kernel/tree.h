// The device tree that the kernel receives.
#pragma once

#include "efi/firmware/memory_map.h"

namespace efi {

constexpr uint32_t DEVICE_TREE_BUFFER_BYTES = 0x200000;

// The size that a tree's header gives.
uint32_t tree_bytes(const void* tree);

// Builds the tree in a buffer of DEVICE_TREE_BUFFER_BYTES, from the `source_bytes` at `source` or,
// if there are none, from nothing. It has no memory reservations, as the kernel goes by the
// firmware's map, and in /chosen the command line, the system table and placeholders for that map.
[[nodiscard]] bool build_kernel_tree(void* tree, const void* source, uint32_t source_bytes,
                                     const char* command_line);

// Fills the placeholders in, which neither allocates nor changes the tree's size.
[[nodiscard]] bool describe_memory_map(void* tree, const memory_map_record& map);

}  // namespace efi
