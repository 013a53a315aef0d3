#include "efi/options/flags.h"

namespace efi {

bool opt_noinitrd;
bool opt_novamap;
bool opt_disable_pci_dma;
bool opt_reserved_flag;

bool reserved_option_flag_clear() {
  return !opt_reserved_flag;
}

}  // namespace efi
