#include "efi/text/numbers.h"

#include <string.h>

#include <algorithm>

#include "efi/text/characters.h"

namespace efi {
namespace {

constexpr uint32_t NO_DIGIT = UINT32_MAX;
constexpr char SIZE_SUFFIXES[] = "kmgtpe";
constexpr uint32_t BITS_PER_SUFFIX = 10;

uint32_t digit_value(char character) {
  if (is_of_class(character, DIGIT)) return static_cast<uint32_t>(character - '0');
  if (!is_of_class(character, HEX_LETTER)) return NO_DIGIT;
  return static_cast<uint32_t>(to_lower_case(character) - 'a') + DECIMAL;
}

bool has_hex_prefix(const char* text) {
  return text[0] == '0' && to_lower_case(text[1]) == 'x';
}

uint32_t base_of(const char* text) {
  if (has_hex_prefix(text) && digit_value(text[2]) != NO_DIGIT) return HEXADECIMAL;
  return text[0] == '0' ? OCTAL : DECIMAL;
}

void continue_range(int32_t* first, uint32_t count) {
  for (uint32_t i = 1; i < count; ++i) first[i] = first[i - 1] + 1;
}

}  // namespace

uint64_t parse_unsigned_number(const char* text, const char** end, uint32_t base) {
  if (base == BASE_FROM_PREFIX) base = base_of(text);
  if (base == HEXADECIMAL && has_hex_prefix(text)) text += 2;

  uint64_t value = 0;
  for (; digit_value(*text) < base; ++text) value = value * base + digit_value(*text);
  if (end != nullptr) *end = text;
  return value;
}

int32_t parse_signed_number(const char* text, const char** end, uint32_t base) {
  const bool negative = skip_prefix(text, '-');
  const uint64_t magnitude = parse_unsigned_number(text, end, base);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

uint64_t parse_memory_size(const char* text, const char** end) {
  uint64_t size = parse_unsigned_number(text, &text, BASE_FROM_PREFIX);
  if (const char* suffix = strchr(SIZE_SUFFIXES, to_lower_case(*text)); suffix != nullptr) {
    size <<= BITS_PER_SUFFIX * static_cast<uint32_t>(suffix - SIZE_SUFFIXES + 1);
    ++text;
  }
  if (end != nullptr) *end = text;
  return size;
}

list_element parse_int_option(const char*& cursor, int32_t* value) {
  if (cursor == nullptr || *cursor == '\0') return list_element::none;

  const char* digits = *cursor == '-' ? cursor + 1 : cursor;
  const int32_t number = parse_signed_number(cursor, &cursor, BASE_FROM_PREFIX);
  if (value != nullptr) *value = number;

  if (cursor == digits) return list_element::none;
  if (skip_prefix(cursor, ',')) return list_element::before_comma;
  return *cursor == '-' ? list_element::range_start : list_element::last;
}

const char* parse_int_list(const char* text, uint32_t elements, int32_t* values) {
  const bool storing = elements != 0;
  uint32_t next = 1;
  list_element kind = list_element::none;
  while (kind != list_element::last && (!storing || next < elements)) {
    int32_t& element = values[storing ? next : 0];
    kind = parse_int_option(text, &element);
    if (kind == list_element::none) break;

    uint32_t count = 1;
    if (kind == list_element::range_start) {
      // The range's end is left to the next round, which reads it as an element of its own.
      const int32_t range_end = parse_signed_number(++text, nullptr, BASE_FROM_PREFIX);
      if (range_end < element) break;
      count = static_cast<uint32_t>(int64_t{range_end} - element);
    }
    if (storing) {
      count = std::min(count, elements - next);
      continue_range(&element, count);
    }
    next += count;
  }
  values[0] = static_cast<int32_t>(next - 1);
  return text;
}

}  // namespace efi
