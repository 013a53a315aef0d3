#pragma once

#include "efi/uefi/system_table.h"

namespace efi {

// Where the firmware starts the image. Returns only if the kernel cannot be started.
//
// All of the stub runs before the address table is fixed up and the zero-initialised data is
// cleared. So it holds no absolute address, and the link script keeps its variables in the file.
extern "C" EFI_STATUS firmware_entry(EFI_HANDLE image_handle, EFI_SYSTEM_TABLE* system_table);

}  // namespace efi
