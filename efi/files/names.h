// File names in the load options.
#pragma once

#include "efi/options/load_options.h"

namespace efi {

constexpr uint32_t FILE_NAME_MAX_UNITS = 255;

// With a terminator.
using file_name = char16_t[FILE_NAME_MAX_UNITS + 1];

// Finds the next `option` anywhere in `rest`, copies the name behind it without its leading
// separators, and moves `rest` past both. The name may be empty. False if there is no such option.
bool take_file_name(utf16_span& rest, utf16_span option, file_name& name);

}  // namespace efi
