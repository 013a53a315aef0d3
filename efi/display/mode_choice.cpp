#include "efi/display/mode_choice.h"

#include <utility>

#include "efi/display/modes.h"
#include "efi/firmware/console.h"

namespace efi {
namespace {

// Whether it is a usable mode other than the current one.
bool query_alternative(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, uint32_t number,
                       mode_information& mode) {
  return number != graphics.Mode->Mode && query_mode(graphics, number, mode) && is_usable(mode);
}

uint32_t choose_by_number(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, uint32_t number) {
  if (number == graphics.Mode->Mode) return number;

  mode_information mode;
  if (number >= graphics.Mode->MaxMode) {
    log_message(LOG_ERROR "ERROR: Requested mode is invalid\n");
  } else if (!query_mode(graphics, number, mode)) {
    log_message(LOG_ERROR "ERROR: Couldn't get mode information\n");
  } else if (!is_usable(mode)) {
    log_message(LOG_ERROR "ERROR: Invalid PixelFormat\n");
  } else {
    return number;
  }
  return graphics.Mode->Mode;
}

bool matches(const mode_information& mode, const display_request& request) {
  return mode.HorizontalResolution == request.number_or_width &&
         mode.VerticalResolution == request.height &&
         (request.pixel_format == PIXEL_FORMAT_ANY || request.pixel_format == mode.PixelFormat) &&
         (request.depth == DEPTH_ANY || request.depth == pixel_depth_bits(mode));
}

uint32_t choose_by_resolution(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics,
                              const display_request& request) {
  if (matches(*graphics.Mode->Info, request)) return graphics.Mode->Mode;

  for (uint32_t number = 0; number < graphics.Mode->MaxMode; ++number) {
    mode_information mode;
    if (query_alternative(graphics, number, mode) && matches(mode, request)) return number;
  }
  log_message(LOG_ERROR "ERROR: Couldn't find requested mode\n");
  return graphics.Mode->Mode;
}

// The area counts first, then the depth.
std::pair<uint32_t, uint8_t> merit_of(const mode_information& mode) {
  return {mode.HorizontalResolution * mode.VerticalResolution, pixel_depth_bits(mode)};
}

uint32_t choose_largest(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  uint32_t best = graphics.Mode->Mode;
  auto best_merit = merit_of(*graphics.Mode->Info);
  for (uint32_t number = 0; number < graphics.Mode->MaxMode; ++number) {
    mode_information mode;
    if (query_alternative(graphics, number, mode) && merit_of(mode) > best_merit) {
      best = number;
      best_merit = merit_of(mode);
    }
  }
  return best;
}

}  // namespace

uint32_t choose_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, const display_request& request) {
  switch (request.kind) {
    case DISPLAY_REQUEST_NUMBER: return choose_by_number(graphics, request.number_or_width);
    case DISPLAY_REQUEST_RESOLUTION: return choose_by_resolution(graphics, request);
    case DISPLAY_REQUEST_AUTO: return choose_largest(graphics);
    default: return graphics.Mode->Mode;
  }
}

}  // namespace efi
