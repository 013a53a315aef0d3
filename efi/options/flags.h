// What the command line asks of the stub. parse_boot_options sets the flags.
#pragma once

namespace efi {

extern bool opt_noinitrd;
extern bool opt_novamap;  // also set if the firmware cannot take a virtual map
extern bool opt_disable_pci_dma;
extern bool opt_reserved_flag;  // no option sets it yet

bool reserved_option_flag_clear();

}  // namespace efi
