// The kernel's command line, made from the load options.
#pragma once

#include "efi/uefi/loaded_image.h"

namespace efi {

constexpr uint32_t COMMAND_LINE_MAX_BYTES = 1023;  // without the terminator

// Measures the options, and returns their first line as UTF-8 in pool memory, or null if there is
// none to be had. A line that is too long is cut between two parameters. `length` receives the size
// of the buffer.
char* convert_load_options(const EFI_LOADED_IMAGE_PROTOCOL& image, uint32_t& length);

}  // namespace efi
