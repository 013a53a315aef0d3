#include "efi/text/unicode.h"

#include <bit>

namespace efi {

void encode_utf8(uint32_t character, char* bytes) {
  const uint32_t length = utf8_length(character);
  for (uint32_t i = length - 1; i > 0; --i) {
    bytes[i] = static_cast<char>(CONTINUATIONS + character % CONTINUATION_VALUES);
    character /= CONTINUATION_VALUES;
  }
  const uint32_t length_mark = length == 1 ? 0 : ~(uint32_t{UINT8_MAX} >> length);
  bytes[0] = static_cast<char>(length_mark | character);
}

uint32_t decode_utf8(const char*& text) {
  const auto first = static_cast<uint8_t>(*text++);
  const auto length = static_cast<uint32_t>(std::countl_one(first));
  if (length < 2 || length > UTF8_MAX_BYTES) return first;

  uint32_t character = first & uint32_t{UINT8_MAX} >> length;
  for (uint32_t i = 0; i < length - 1; ++i) {
    const uint32_t bits = static_cast<uint8_t>(text[i]) - CONTINUATIONS;
    if (bits >= CONTINUATION_VALUES) return first;
    character = character * CONTINUATION_VALUES + bits;
  }
  if (character > LAST_CHARACTER || is_surrogate(character) || utf8_length(character) != length) {
    return first;
  }
  text += length - 1;
  return character;
}

}  // namespace efi
