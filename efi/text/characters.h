// Classes of 8-bit characters, read as Latin-1, and the simplest tests on texts.
#pragma once

#include <array>
#include <cstdint>

namespace efi {

enum character_class : uint8_t {
  UPPER_CASE = 0x01,
  LOWER_CASE = 0x02,
  DIGIT = 0x04,
  CONTROL = 0x08,
  PUNCTUATION = 0x10,
  WHITE_SPACE = 0x20,
  HEX_LETTER = 0x40,
  HARD_SPACE = 0x80,
};

extern const std::array<uint8_t, UINT8_MAX + 1> character_class_table;

// Whether the character is of any of the classes.
inline bool is_of_class(char character, uint8_t classes) {
  return (character_class_table[static_cast<uint8_t>(character)] & classes) != 0;
}

// For ASCII letters; it leaves digits as they are.
constexpr char to_lower_case(char letter) {
  return static_cast<char>(letter | ('a' - 'A'));
}

char* skip_whitespace(char* text);

bool has_prefix(const char* text, const char* prefix);

// These move `text` past the prefix, if it has it.
bool skip_prefix(const char*& text, const char* prefix);
bool skip_prefix(const char*& text, char prefix);

}  // namespace efi
