#include "efi/display/request.h"

#include "efi/text/characters.h"
#include "efi/text/numbers.h"
#include "efi/text/tokenizer.h"
#include "efi/uefi/graphics_output.h"

namespace efi {

display_request display_mode_request;

namespace {

// Each of these moves `text` past what it reads, and tells whether that was of its form.

template <typename number>
bool take_decimal(const char*& text, number& value) {
  if (!is_of_class(*text, DIGIT)) return false;
  value = static_cast<number>(parse_unsigned_number(text, &text, DECIMAL));
  return true;
}

bool take_pixel_choice(const char*& text, display_request& request) {
  request.pixel_format = PIXEL_FORMAT_ANY;
  request.depth = DEPTH_ANY;
  if (skip_prefix(text, "-rgb")) {
    request.pixel_format = PixelRedGreenBlueReserved8BitPerColor;
  } else if (skip_prefix(text, "-bgr")) {
    request.pixel_format = PixelBlueGreenRedReserved8BitPerColor;
  } else if (skip_prefix(text, '-')) {
    return take_decimal(text, request.depth);
  }
  return true;
}

bool take_request(const char*& text, display_request& request) {
  if (skip_prefix(text, "mode=")) {
    request.kind = DISPLAY_REQUEST_NUMBER;
    request.number_or_width =
        static_cast<uint32_t>(parse_unsigned_number(text, &text, BASE_FROM_PREFIX));
  } else if (skip_prefix(text, "auto")) {
    request.kind = DISPLAY_REQUEST_AUTO;
  } else if (skip_prefix(text, "list")) {
    request.kind = DISPLAY_REQUEST_LIST;
  } else {
    request.kind = DISPLAY_REQUEST_RESOLUTION;
    return take_decimal(text, request.number_or_width) && skip_prefix(text, 'x') &&
           take_decimal(text, request.height) && take_pixel_choice(text, request);
  }
  return true;
}

}  // namespace

void parse_framebuffer_option(const char* text) {
  for (; *text != '\0'; text = next_item(text)) {
    display_request request = display_mode_request;
    if (take_request(text, request) && at_item_end(text)) display_mode_request = request;
  }
}

}  // namespace efi
