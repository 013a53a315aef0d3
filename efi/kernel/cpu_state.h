// The table that tells the kernel in what state the firmware had the processor.
#pragma once

#include "efi/uefi/base.h"

namespace efi {

// Installs the table. EFI_UNSUPPORTED, and no table, on a processor that cannot run the kernel.
[[nodiscard]] EFI_STATUS check_cpu_and_record_state();

// Completes the table. Uses no boot service.
void record_cpu_state_at_exit();

}  // namespace efi
