#include "efi/text/numbers.h"

#include <gtest/gtest.h>

#include "efi/text/characters.h"

namespace {

using namespace efi;

TEST(Characters, AreClassedAsInCAndLatin1) {
  for (int character = 0; character < 0x80; ++character) {
    const auto bit = [&](int (*test)(int), int value) { return test(character) != 0 ? value : 0; };
    EXPECT_EQ(character_class_table[static_cast<size_t>(character)],
              bit(isupper, 0x01) | bit(islower, 0x02) | bit(isdigit, 0x04) | bit(iscntrl, 0x08) |
                  bit(ispunct, 0x10) | bit(isspace, 0x20) |
                  (bit(isxdigit, 0x40) & bit(isalpha, 0x40)) | (character == ' ' ? 0x80 : 0));
  }
  const std::pair<size_t, int> upper_half[] = {
      {0x80, 0},    {0x9f, 0},    {0xa0, 0xa0}, {0xbf, 0x10}, {0xc0, 0x01},
      {0xd7, 0x10}, {0xde, 0x01}, {0xdf, 0x02}, {0xf7, 0x10}, {0xff, 0x02}};
  for (const auto& [character, classes] : upper_half) {
    EXPECT_EQ(character_class_table[character], classes);
  }
}

TEST(Numbers, Unsigned) {
  const struct {
    const char* text;
    uint32_t base;
    uint64_t value;
    const char* rest;
  } cases[] = {
      {"0x1fG", 0, 31, "G"}, {"0XA", 0, 10, ""},
      {"0xg", 0, 0, "xg"},   {"0178", 0, 15, "8"},
      {"19a", 0, 19, "a"},   {"0xg", 16, 0, "g"},
      {"ff", 16, 255, ""},   {"0x1", 10, 0, "x1"},
      {" 1", 0, 0, " 1"},    {"18446744073709551617", 10, 1, ""},
  };
  for (const auto& [text, base, value, rest] : cases) {
    const char* end = nullptr;
    EXPECT_EQ(parse_unsigned_number(text, &end, base), value) << text;
    EXPECT_STREQ(end, rest);
  }
}

TEST(Numbers, Signed) {
  EXPECT_EQ(parse_signed_number("-0x10", nullptr, 0), -16);
  EXPECT_EQ(parse_signed_number("-2147483648", nullptr, 10), INT32_MIN);
  EXPECT_EQ(parse_signed_number("4294967298", nullptr, 10), 2);
}

TEST(Numbers, MemorySizes) {
  const std::tuple<const char*, uint64_t, const char*> cases[] = {
      {"4Kb", 4096, "b"},     {"3m", 3 << 20, ""},
      {"1g", 1 << 30, ""},    {"0x2T", 2ULL << 40, ""},
      {"1p", 1ULL << 50, ""}, {"17E", 1ULL << 60, ""},
      {"5Q", 5, "Q"},         {"5", 5, ""}};
  for (const auto& [text, size, rest] : cases) {
    const char* end = nullptr;
    EXPECT_EQ(parse_memory_size(text, &end), size) << text;
    EXPECT_STREQ(end, rest);
  }
}

TEST(Numbers, OneElementOfAList) {
  const std::tuple<const char*, uint32_t, const char*> cases[] = {
      {nullptr, 0, nullptr}, {"", 0, ""},      {"-x", 0, "x"},
      {"1x", 1, "x"},        {"-1,2", 2, "2"}, {"1-2", 3, "-2"}};
  for (auto [cursor, kind, rest] : cases) {
    EXPECT_EQ(static_cast<uint32_t>(parse_int_option(cursor, nullptr)), kind);
    EXPECT_STREQ(cursor, rest);
  }
}

TEST(Numbers, Lists) {
  const struct {
    const char* text;
    uint32_t elements;
    std::vector<int32_t> expected;  // the count, and that many values
    const char* rest;
  } cases[] = {
      {"1-5,7 8", 9, {6, 1, 2, 3, 4, 5, 7}, " 8"},
      {"-1-1-2,2-2", 9, {5, -1, 0, 1, 2, 2}, ""},
      {"5-1", 9, {0}, "1"},
      {"1,2,3", 3, {2, 1, 2}, "3"},
      {"1-100", 4, {3, 1, 2, 3}, "100"},
      {"-2147483648-2147483647", 3, {2, INT32_MIN, INT32_MIN + 1}, "2147483647"},
      {"1", 1, {0}, "1"},
      {"1-5,7", 0, {6}, ""},
  };
  for (const auto& [text, elements, expected, rest] : cases) {
    std::vector<int32_t> values(std::max(elements, 1U));
    EXPECT_STREQ(parse_int_list(text, elements, values.data()), rest);
    values.resize(expected.size());
    EXPECT_EQ(values, expected) << text;
  }
}

}  // namespace
