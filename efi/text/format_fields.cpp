#include "efi/text/format_fields.h"

#include <string.h>

#include <algorithm>
#include <span>

#include "efi/text/characters.h"
#include "efi/text/digits.h"
#include "efi/text/numbers.h"
#include "efi/text/unicode.h"

namespace efi {
namespace {

constexpr uint32_t POINTER_DIGITS = 8;
constexpr char NULL_TEXT[] = "(null)";

// Writes `filler` as often as `length` falls short of `wanted`.
void fill(text_sink& sink, char filler, uint32_t length, uint32_t wanted) {
  for (; length < wanted; ++length) put_byte(sink, filler);
}

void pad_before(text_sink& sink, const field_format& format, uint32_t length) {
  if (!format.left_justify) fill(sink, ' ', length, format.width);
}

void pad_after(text_sink& sink, const field_format& format, uint32_t length) {
  if (format.left_justify) fill(sink, ' ', length, format.width);
}

// The prefix, then zeros up to `body_length` bytes, then the content.
void put_field(text_sink& sink, const field_format& format, const char* prefix,
               uint32_t body_length, std::span<const char> content) {
  const auto length = static_cast<uint32_t>(strlen(prefix)) + body_length;
  pad_before(sink, format, length);
  while (*prefix != '\0') put_byte(sink, *prefix++);
  fill(sink, '0', static_cast<uint32_t>(content.size()), body_length);
  for (const char byte : content) put_byte(sink, byte);
  pad_after(sink, format, length);
}

uint32_t base_of(char conversion) {
  if (conversion == 'u') return DECIMAL;
  return conversion == 'o' ? OCTAL : HEXADECIMAL;
}

void put_number(text_sink& sink, const field_format& format, const char* sign, char conversion,
                uint64_t magnitude) {
  const uint32_t base = base_of(conversion);
  char area[MAX_DIGITS];
  const std::span digits(emit_digits(std::end(area), magnitude, base), std::end(area));
  if (conversion != 'X') std::ranges::transform(digits, digits.begin(), to_lower_case);

  const bool has_precision = format.precision != NO_PRECISION;
  const uint32_t usual_precision = conversion == 'p' ? POINTER_DIGITS : 1;
  const auto digit_count = static_cast<uint32_t>(digits.size());
  uint32_t body_length = std::max(digit_count, has_precision ? format.precision : usual_precision);

  const char* prefix = sign;
  if (format.alternate_form && base == OCTAL && body_length == digit_count) ++body_length;
  if (format.alternate_form && base == HEXADECIMAL && body_length != 0) {
    prefix = conversion == 'X' ? "0X" : "0x";
  }

  const auto prefix_length = static_cast<uint32_t>(strlen(prefix));
  if (format.zero_fill && format.width > prefix_length + body_length) {
    body_length = format.width - prefix_length;
  }
  put_field(sink, format, prefix, body_length, digits);
}

// A sequence is stored whole or not at all. If not, the visible text ends before it.
void put_utf8(text_sink& sink, uint32_t character) {
  const uint32_t length = utf8_length(character);
  if (sink.count < sink.size) {
    sink.buffer[sink.count] = '\0';
    if (length < sink.size - sink.count) encode_utf8(character, sink.buffer + sink.count);
  }
  sink.count += length;
}

void convert_utf16(text_sink& sink, const char16_t* text, uint32_t room) {
  while (room != 0 && *text != 0) {
    const char16_t unit = *text++;
    uint32_t character = is_surrogate(unit) ? REPLACEMENT_CHARACTER : unit;
    if (is_high_surrogate(unit)) {
      if (room < UTF8_MAX_BYTES) return;  // the next unit may then lie beyond the caller's text
      if (is_low_surrogate(*text)) character = join_surrogates(unit, *text++);
    }
    if (utf8_length(character) > room) return;

    put_utf8(sink, character);
    room -= utf8_length(character);
  }
}

}  // namespace

void put_byte(text_sink& sink, char byte) {
  if (sink.count < sink.size) sink.buffer[sink.count] = byte;
  ++sink.count;
}

void put_signed(text_sink& sink, const field_format& format, int64_t value) {
  const char* sign = "";
  if (format.space_sign) sign = " ";
  if (format.plus_sign) sign = "+";
  if (value < 0) sign = "-";
  const auto bits = static_cast<uint64_t>(value);
  put_number(sink, format, sign, 'u', value < 0 ? -bits : bits);
}

void put_unsigned(text_sink& sink, const field_format& format, char conversion, uint64_t value) {
  put_number(sink, format, "", conversion, value);
}

void put_character(text_sink& sink, const field_format& format, char character) {
  put_field(sink, format, "", 1, {&character, 1});
}

void put_text(text_sink& sink, const field_format& format, const char* text) {
  if (text == nullptr) text = format.precision >= sizeof NULL_TEXT - 1 ? NULL_TEXT : "";
  const auto length = static_cast<uint32_t>(strnlen(text, format.precision));
  put_field(sink, format, "", length, {text, length});
}

void put_utf16_text(text_sink& sink, const field_format& format, const char16_t* text) {
  if (text == nullptr) return put_text(sink, format, nullptr);

  text_sink measure = {};
  convert_utf16(measure, text, format.precision);
  pad_before(sink, format, measure.count);
  convert_utf16(sink, text, format.precision);
  pad_after(sink, format, measure.count);
}

}  // namespace efi
