#pragma once

#include "efi/uefi/base.h"

namespace efi {

// Acts on the options of the command line that concern the stub, and ignores all others. The line,
// which may be null, is left as it is. Fails only for want of memory.
[[nodiscard]] EFI_STATUS parse_boot_options(const char* line);

}  // namespace efi
