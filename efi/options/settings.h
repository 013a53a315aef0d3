// What the command line asks of the stub.
#pragma once

#include "efi/uefi/base.h"

namespace efi {

extern bool opt_noinitrd;
extern bool opt_novamap;  // also set if the firmware cannot take a virtual map
extern bool opt_disable_pci_dma;
extern bool opt_reserved_flag;  // no option sets it yet

bool reserved_option_flag_clear();

// Acts on the options of the command line that concern the stub, and ignores all others. The line,
// which may be null, is left as it is. Fails only for want of memory.
[[nodiscard]] EFI_STATUS parse_boot_options(const char* line);

}  // namespace efi
