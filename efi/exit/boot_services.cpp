#include "efi/exit/boot_services.h"

#include "efi/exit/pci.h"
#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/services.h"
#include "efi/options/settings.h"

namespace efi {

EFI_STATUS exit_boot_services_with_map(EFI_HANDLE image_handle, void* context,
                                       exit_callback callback) {
  if (opt_disable_pci_dma) stop_pci_bridge_dma();

  memory_map_record* map = nullptr;
  EFI_STATUS status = fetch_memory_map(map, true);
  if (status != EFI_SUCCESS) return status;

  status = callback(*map, context);
  if (status != EFI_SUCCESS) {
    remove_table_and_free(exit_memory_map_table_guid, map);
    return status;
  }

  status = boot_services().ExitBootServices(image_handle, map->map_key);
  if (status != EFI_INVALID_PARAMETER) return status;

  // One of the firmware's events has changed the map. The attempt has stopped those events, so a
  // second one will do; but only GetMemoryMap may be called in between.
  status = refresh_memory_map(*map);
  if (status == EFI_SUCCESS) status = callback(*map, context);
  if (status == EFI_SUCCESS) status = boot_services().ExitBootServices(image_handle, map->map_key);
  return status;
}

}  // namespace efi
