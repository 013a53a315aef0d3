#include "efi/display/modes.h"

#include <bit>

#include "efi/firmware/services.h"

namespace efi {

constexpr uint8_t PLAIN_PIXEL_BITS = 32;  // of every format but PixelBitMask

bool query_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, uint32_t number, mode_information& mode) {
  UINTN size = 0;
  mode_information* in_pool = nullptr;
  if (graphics.QueryMode(&graphics, number, &size, &in_pool) != EFI_SUCCESS) return false;

  mode = *in_pool;
  boot_services().FreePool(in_pool);
  return true;
}

void mask_shift_and_width(uint32_t mask, uint8_t& shift, uint8_t& width) {
  shift = mask != 0 ? static_cast<uint8_t>(std::countr_zero(mask)) : 0;
  width = static_cast<uint8_t>(std::bit_width(mask >> shift));
}

uint8_t pixel_depth_bits(const mode_information& mode) {
  if (mode.PixelFormat != PixelBitMask) return PLAIN_PIXEL_BITS;

  const EFI_PIXEL_BITMASK& masks = mode.PixelInformation;
  uint8_t shift = 0;
  uint8_t width = 0;
  mask_shift_and_width(masks.RedMask | masks.GreenMask | masks.BlueMask | masks.ReservedMask, shift,
                       width);
  return width;
}

}  // namespace efi
