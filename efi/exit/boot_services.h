#pragma once

#include "efi/firmware/memory_map.h"

namespace efi {

// Brings up to date whatever depends on the final memory map. It must not change that map, so it
// cannot allocate or print, and it may be called twice. A failure stops the exit.
using exit_callback = EFI_STATUS (*)(memory_map_record& map, void* context);

// Leaves boot services, with the final map installed as a configuration table. Once the firmware
// has been asked to exit, that table stays even if it refuses.
[[nodiscard]] EFI_STATUS exit_boot_services_with_map(EFI_HANDLE image_handle, void* context,
                                                     exit_callback callback);

}  // namespace efi
