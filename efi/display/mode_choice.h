#pragma once

#include "efi/display/request.h"
#include "efi/uefi/graphics_output.h"

namespace efi {

// The number of the mode that meets the request. If none does, that is reported, and it is the
// current one.
uint32_t choose_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, const display_request& request);

}  // namespace efi
