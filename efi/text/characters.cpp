#include "efi/text/characters.h"

#include <string.h>

namespace efi {
namespace {

struct class_range {
  uint8_t first;
  uint8_t last;
  character_class bit;
};

// clang-format off
constexpr class_range CLASS_RANGES[] = {
    {'A', 'Z', UPPER_CASE},    {0xc0, 0xd6, UPPER_CASE},  {0xd8, 0xde, UPPER_CASE},
    {'a', 'z', LOWER_CASE},    {0xdf, 0xf6, LOWER_CASE},  {0xf8, 0xff, LOWER_CASE},
    {'0', '9', DIGIT},
    {0x00, 0x1f, CONTROL},     {0x7f, 0x7f, CONTROL},
    {'!', '/', PUNCTUATION},   {':', '@', PUNCTUATION},   {'[', '`', PUNCTUATION},
    {'{', '~', PUNCTUATION},   {0xa1, 0xbf, PUNCTUATION}, {0xd7, 0xd7, PUNCTUATION},
    {0xf7, 0xf7, PUNCTUATION},
    {'\t', '\r', WHITE_SPACE}, {' ', ' ', WHITE_SPACE},   {0xa0, 0xa0, WHITE_SPACE},
    {'A', 'F', HEX_LETTER},    {'a', 'f', HEX_LETTER},
    {' ', ' ', HARD_SPACE},    {0xa0, 0xa0, HARD_SPACE},
};
// clang-format on

constexpr auto build_class_table() {
  std::array<uint8_t, UINT8_MAX + 1> table = {};
  for (const class_range& range : CLASS_RANGES) {
    for (uint32_t character = range.first; character <= range.last; ++character) {
      table[character] |= range.bit;
    }
  }
  return table;
}

}  // namespace

constexpr std::array<uint8_t, UINT8_MAX + 1> character_class_table = build_class_table();

char* skip_whitespace(char* text) {
  while (is_of_class(*text, WHITE_SPACE)) ++text;
  return text;
}

bool has_prefix(const char* text, const char* prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

bool skip_prefix(const char*& text, const char* prefix) {
  if (!has_prefix(text, prefix)) return false;
  text += strlen(prefix);
  return true;
}

bool skip_prefix(const char*& text, char prefix) {
  if (*text != prefix) return false;
  ++text;
  return true;
}

}  // namespace efi
