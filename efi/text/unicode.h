// What UTF-8 and UTF-16 are made of.
#pragma once

#include <cstdint>

namespace efi {

constexpr uint32_t REPLACEMENT_CHARACTER = 0xfffd;
constexpr uint32_t LAST_CHARACTER = 0x10ffff;

// In UTF-16, a character from FIRST_PAIRED on is a high and a low surrogate of ten bits each.
constexpr uint32_t FIRST_PAIRED = 0x10000;
constexpr uint32_t HIGH_SURROGATES = 0xd800;
constexpr uint32_t LOW_SURROGATES = 0xdc00;
constexpr uint32_t SURROGATE_VALUES = 1 << 10;

constexpr bool is_high_surrogate(uint32_t value) {
  return value - HIGH_SURROGATES < SURROGATE_VALUES;
}

constexpr bool is_low_surrogate(uint32_t value) {
  return value - LOW_SURROGATES < SURROGATE_VALUES;
}

constexpr bool is_surrogate(uint32_t value) {
  return is_high_surrogate(value) || is_low_surrogate(value);
}

constexpr uint32_t join_surrogates(char16_t high, char16_t low) {
  return FIRST_PAIRED + (high - HIGH_SURROGATES) * SURROGATE_VALUES + (low - LOW_SURROGATES);
}

constexpr char16_t high_surrogate_of(uint32_t character) {
  return static_cast<char16_t>(HIGH_SURROGATES + (character - FIRST_PAIRED) / SURROGATE_VALUES);
}

constexpr char16_t low_surrogate_of(uint32_t character) {
  return static_cast<char16_t>(LOW_SURROGATES + character % SURROGATE_VALUES);
}

// In UTF-8, the first byte of a sequence begins with as many one bits as the sequence has bytes.
// Each further byte is a continuation, and holds six bits.
constexpr uint32_t FIRST_TWO_BYTE = 0x80;
constexpr uint32_t FIRST_THREE_BYTE = 0x800;
constexpr uint32_t UTF8_MAX_BYTES = 4;
constexpr uint32_t CONTINUATIONS = 0x80;
constexpr uint32_t CONTINUATION_VALUES = 1 << 6;

constexpr uint32_t utf8_length(uint32_t character) {
  if (character < FIRST_TWO_BYTE) return 1;
  if (character < FIRST_THREE_BYTE) return 2;
  return character < FIRST_PAIRED ? 3 : UTF8_MAX_BYTES;
}

// Writes utf8_length(character) bytes.
void encode_utf8(uint32_t character, char* bytes);

// Reads the character at `text` and moves past it. A byte that begins no well-formed sequence
// stands for the character of its own value.
uint32_t decode_utf8(const char*& text);

}  // namespace efi
