#pragma once

#include "efi/uefi/graphics_output.h"

namespace efi {

// Shows every mode, whatever the log threshold, and gives the user time to read the list.
void list_modes(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics);

}  // namespace efi
