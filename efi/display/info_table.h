// The table that tells the kernel where its frame buffer is and what the pixels look like.
#pragma once

#include "efi/uefi/graphics_output.h"

namespace efi {

struct display_info_record;

// A zeroed record that is installed already, or null.
display_info_record* create_display_info_table();

void describe_current_mode(display_info_record& record,
                           const EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE& current);

// Accepts null.
void remove_display_info_table(display_info_record* record);

}  // namespace efi
