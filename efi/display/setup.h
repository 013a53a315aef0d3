#pragma once

#include "efi/display/info_table.h"

namespace efi {

// Sets the graphics mode that display_mode_request asks for, and describes whichever mode results
// in a table. Returns that table, or null if there is no usable display.
display_info_record* set_up_display();

}  // namespace efi
