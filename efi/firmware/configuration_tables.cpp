#include "efi/firmware/configuration_tables.h"

#include <string.h>

#include "efi/firmware/services.h"

namespace efi {

void* find_configuration_table(const EFI_GUID& guid) {
  const std::span tables(firmware_system_table->ConfigurationTable,
                         firmware_system_table->NumberOfTableEntries);
  for (const EFI_CONFIGURATION_TABLE& table : tables) {
    if (memcmp(&table.VendorGuid, &guid, sizeof guid) == 0) return table.VendorTable;
  }
  return nullptr;
}

EFI_STATUS install_table_or_free(const EFI_GUID& guid, void* record) {
  const EFI_STATUS status = boot_services().InstallConfigurationTable(&guid, record);
  if (status != EFI_SUCCESS) boot_services().FreePool(record);
  return status;
}

void remove_table_and_free(const EFI_GUID& guid, void* record) {
  boot_services().InstallConfigurationTable(&guid, nullptr);
  boot_services().FreePool(record);
}

}  // namespace efi
