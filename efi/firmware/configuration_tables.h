// The system table's list of records by GUID, which the kernel inherits.
#pragma once

#include "efi/uefi/base.h"

namespace efi {

// The first table of that GUID, or null.
void* find_configuration_table(const EFI_GUID& guid);

// Installs a pool record, or frees it if the firmware refuses.
EFI_STATUS install_table_or_free(const EFI_GUID& guid, void* record);

// Takes such a record out of the list again, and frees it.
void remove_table_and_free(const EFI_GUID& guid, void* record);

}  // namespace efi
