#include "efi/firmware/memory_map.h"

#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/services.h"

namespace efi {

constexpr uint32_t SPARE_DESCRIPTORS = 32;

EFI_STATUS size_memory_map(memory_map_sizes& sizes) {
  uint32_t map_bytes = 0;
  uint32_t map_key = 0;
  const EFI_STATUS status = boot_services().GetMemoryMap(
      &map_bytes, nullptr, &map_key, &sizes.descriptor_bytes, &sizes.descriptor_version);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_LOAD_ERROR;

  sizes.capacity_bytes = map_bytes + SPARE_DESCRIPTORS * sizes.descriptor_bytes;
  return EFI_SUCCESS;
}

EFI_STATUS fetch_memory_map(memory_map_record*& map, bool install) {
  memory_map_sizes sizes = {};
  EFI_STATUS status = size_memory_map(sizes);
  if (status != EFI_SUCCESS) return status;

  memory_map_record* record = nullptr;
  status = allocate_pool(install ? EfiACPIReclaimMemory : EfiLoaderData,
                         sizeof *record + sizes.capacity_bytes, record);
  if (status == EFI_SUCCESS && install) {
    status = install_table_or_free(exit_memory_map_table_guid, record);
  }
  if (status != EFI_SUCCESS) return status;

  record->capacity_bytes = sizes.capacity_bytes;
  status = refresh_memory_map(*record);
  if (status == EFI_SUCCESS) {
    map = record;
  } else if (install) {
    remove_table_and_free(exit_memory_map_table_guid, record);
  } else {
    boot_services().FreePool(record);
  }
  return status;
}

EFI_STATUS refresh_memory_map(memory_map_record& map) {
  map.map_bytes = map.capacity_bytes;
  return boot_services().GetMemoryMap(&map.map_bytes, &map + 1, &map.map_key, &map.descriptor_bytes,
                                      &map.descriptor_version);
}

}  // namespace efi
