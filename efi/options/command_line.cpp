#include "efi/options/command_line.h"

#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/options/load_options.h"
#include "efi/security/measurement.h"
#include "efi/text/characters.h"
#include "efi/text/format.h"
#include "efi/text/unicode.h"

namespace efi {
namespace {

// Takes one character off `rest`, and returns how many bytes of UTF-8 it makes.
uint32_t take_character(utf16_span& rest) {
  const char16_t unit = take_unit(rest);
  if (!is_high_surrogate(unit)) return utf8_length(unit);

  // Counting nothing for it keeps the formatter from looking for its other half.
  if (rest.empty()) return 0;
  if (!is_low_surrogate(rest.front())) return utf8_length(REPLACEMENT_CHARACTER);
  take_unit(rest);
  return UTF8_MAX_BYTES;
}

bool is_white_space(char16_t unit) {
  return unit < FIRST_TWO_BYTE && is_of_class(static_cast<char>(unit), WHITE_SPACE);
}

uint32_t line_bytes(utf16_span rest) {
  uint32_t bytes = 0;
  uint32_t last_gap = 0;
  bool quoted = false;
  while (!rest.empty() && rest.front() != u'\0' && rest.front() != u'\n') {
    if (rest.front() == u'"') quoted = !quoted;
    if (!quoted && is_white_space(rest.front())) last_gap = bytes;

    bytes += take_character(rest);
    if (bytes > COMMAND_LINE_MAX_BYTES) {
      log_message(LOG_ERROR "ERROR: Command line is too long: truncated to %d bytes\n", last_gap);
      return last_gap;
    }
  }
  return bytes;
}

}  // namespace

char* convert_load_options(const EFI_LOADED_IMAGE_PROTOCOL& image, uint32_t& length) {
  if (image.LoadOptions != nullptr && image.LoadOptionsSize != 0) {
    measure_tagged_data(image.LoadOptions, image.LoadOptionsSize, measured_event::load_options);
  }

  const uint32_t bytes = line_bytes(load_option_units(image.LoadOptions, image.LoadOptionsSize));
  char* line = nullptr;
  if (allocate_pool(EfiLoaderData, bytes + 1, line) != EFI_SUCCESS) return nullptr;

  efi::snprintf(line, bytes + 1, "%.*ls", bytes, image.LoadOptions);
  length = bytes + 1;
  return line;
}

}  // namespace efi
