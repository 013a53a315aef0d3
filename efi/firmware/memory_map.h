// The firmware's memory map.
#pragma once

#include "efi/uefi/memory_types.h"

namespace efi {

constexpr EFI_GUID exit_memory_map_table_guid = {
    0x800f683f, 0xd08b, 0x423a, {0xa2, 0x93, 0x96, 0x5c, 0x3c, 0x6f, 0xe2, 0xb4}};

// The descriptors follow. The kernel receives the last map in this form.
struct memory_map_record {
  uint32_t map_bytes;
  uint32_t descriptor_bytes;
  uint32_t descriptor_version;
  uint32_t map_key;
  uint32_t capacity_bytes;
  uint32_t reserved;
};
static_assert(sizeof(memory_map_record) == 24);

inline uint32_t descriptor_count(const memory_map_record& map) {
  return map.map_bytes / map.descriptor_bytes;
}

inline EFI_MEMORY_DESCRIPTOR& descriptor_at(memory_map_record& map, uint32_t index) {
  auto* descriptors = reinterpret_cast<uint8_t*>(&map + 1);
  return *reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(descriptors + index * map.descriptor_bytes);
}

struct memory_map_sizes {
  uint32_t capacity_bytes;  // for the present map and for what later allocations add to it
  uint32_t descriptor_bytes;
  uint32_t descriptor_version;
};

// Returns EFI_SUCCESS or EFI_LOAD_ERROR.
[[nodiscard]] EFI_STATUS size_memory_map(memory_map_sizes& sizes);

// Reads the map into a new pool record. With `install` that is a configuration table as well, and
// the map already shows its effects. A failure leaves nothing allocated or installed.
[[nodiscard]] EFI_STATUS fetch_memory_map(memory_map_record*& map, bool install);

// Reads the map into the same record again, without allocating anything.
[[nodiscard]] EFI_STATUS refresh_memory_map(memory_map_record& map);

}  // namespace efi
