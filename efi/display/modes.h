// What the firmware says about its graphics modes.
#pragma once

#include "efi/uefi/graphics_output.h"

namespace efi {

using mode_information = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

// Whether the mode has a frame buffer that the kernel can draw into.
inline bool is_usable(const mode_information& mode) {
  return mode.PixelFormat <= PixelBitMask;
}

// False if the firmware cannot describe that mode.
[[nodiscard]] bool query_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, uint32_t number,
                              mode_information& mode);

// From the mask's lowest bit to its highest; 0 and 0 if it has none.
void mask_shift_and_width(uint32_t mask, uint8_t& shift, uint8_t& width);

uint8_t pixel_depth_bits(const mode_information& mode);

}  // namespace efi
