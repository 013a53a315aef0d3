#include "efi/exit/runtime_map.h"

#include <string.h>

#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/services.h"
#include "efi/options/settings.h"
#include "lib/alignment.h"

namespace efi {
namespace {

// A region keeps its offset in a granule, and a large one its alignment, so that the kernel can map
// them with large pages.
constexpr uint64_t GRANULE_BYTES = 0x10000;
constexpr uint64_t LARGE_BLOCK_BYTES = 0x200000;

constexpr uint64_t NO_VIRTUAL_ADDRESS = UINT64_MAX;

bool is_runtime(const EFI_MEMORY_DESCRIPTOR& region) {
  return (region.Attribute & EFI_MEMORY_RUNTIME) != 0;
}

// Returns the region's virtual address, and moves `next` behind it.
uint64_t place_region(const EFI_MEMORY_DESCRIPTOR& region, uint64_t& next) {
  const uint64_t offset = region.PhysicalStart % GRANULE_BYTES;
  const uint64_t span = offset + region.NumberOfPages * EFI_PAGE_SIZE;
  const bool large =
      is_aligned(region.PhysicalStart, LARGE_BLOCK_BYTES) && span >= LARGE_BLOCK_BYTES;

  const uint64_t start = align_up(next, large ? LARGE_BLOCK_BYTES : GRANULE_BYTES);
  next = start + span;
  return start + offset;
}

}  // namespace

void check_runtime_properties() {
  const auto* table = static_cast<const EFI_RT_PROPERTIES_TABLE*>(
      find_configuration_table(EFI_RT_PROPERTIES_TABLE_GUID));
  if (table != nullptr &&
      (table->RuntimeServicesSupported & EFI_RT_SUPPORTED_SET_VIRTUAL_ADDRESS_MAP) == 0) {
    opt_novamap = true;
  }
}

EFI_STATUS alloc_runtime_map_buffer(runtime_map_buffer& buffer) {
  const EFI_STATUS status = size_memory_map(buffer.sizes);
  if (status != EFI_SUCCESS) return status;
  return allocate_pool(EfiLoaderData, buffer.sizes.capacity_bytes, buffer.descriptors);
}

bool assign_runtime_virtual_addresses(memory_map_record& map, const runtime_map_buffer& buffer,
                                      uint32_t& count) {
  count = 0;
  uint64_t next = RUNTIME_VIRTUAL_BASE;
  for (uint32_t i = 0; i < descriptor_count(map); ++i) {
    EFI_MEMORY_DESCRIPTOR& region = descriptor_at(map, i);
    if (!is_runtime(region)) continue;
    if (opt_novamap) {
      region.VirtualStart = region.PhysicalStart;
      continue;
    }

    const uint32_t used = count * map.descriptor_bytes;
    if (buffer.sizes.capacity_bytes - used < map.descriptor_bytes) return false;
    region.VirtualStart = place_region(region, next);
    memcpy(buffer.descriptors + used, &region, map.descriptor_bytes);
    ++count;
  }
  return true;
}

void install_runtime_map(memory_map_record& map, const runtime_map_buffer& buffer, uint32_t count) {
  const memory_map_sizes& sizes = buffer.sizes;
  const EFI_STATUS status = runtime_services().SetVirtualAddressMap(
      count * sizes.descriptor_bytes, sizes.descriptor_bytes, sizes.descriptor_version,
      buffer.descriptors);
  if (status == EFI_SUCCESS) return;

  for (uint32_t i = 0; i < descriptor_count(map); ++i) {
    EFI_MEMORY_DESCRIPTOR& region = descriptor_at(map, i);
    if (is_runtime(region)) region.VirtualStart = NO_VIRTUAL_ADDRESS;
  }
}

}  // namespace efi
