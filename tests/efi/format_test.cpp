#include "efi/text/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>

namespace {

// The buffer has the exact size, for ASan.
template <typename... values>
std::pair<std::string, int> format_into(uint32_t size, const std::string& format,
                                        values... arguments) {
  std::vector<char> buffer(size, '?');
  const int count = efi::snprintf(buffer.data(), size, format.c_str(), arguments...);
  return {{buffer.begin(), buffer.end()}, count};
}

template <typename... values>
std::string format(const std::string& text, values... arguments) {
  const auto [buffer, count] = format_into(100, text, arguments...);
  EXPECT_EQ(buffer.at(static_cast<size_t>(count)), '\0');
  return buffer.substr(0, static_cast<size_t>(count));
}

template <typename value>
void expect_as_in_c(const std::string& text, value argument) {
  char expected[100];
  std::snprintf(expected, sizeof expected, text.c_str(), argument);
  EXPECT_EQ(format(text, argument), expected) << text;
}

void expect_integers_as_in_c(const std::string& flags_and_field, char conversion) {
  const auto text = [&](const char* modifier) {
    return "<%" + flags_and_field + modifier + conversion + ">";
  };
  for (const char* modifier : {"", "h", "hh"}) {
    for (const int value : {1, 8, -123, 255, 0x12345}) expect_as_in_c(text(modifier), value);
  }
  for (const long long value : {LLONG_MIN, LLONG_MAX, -1LL}) expect_as_in_c(text("ll"), value);
  expect_as_in_c(text(""), INT_MIN);
  if (!flags_and_field.starts_with('#') || conversion == 'o') expect_as_in_c(text(""), 0);
}

TEST(Format, IntegersAreAsInC) {
  for (const std::string flags : {"", "-", "0", "+", " ", "#", "-0", "+ 0", "#0", "#-"}) {
    for (const char* field : {"", "1", "12", ".", ".0", ".5", "12.5", "3.12"}) {
      for (const char conversion : std::string("diouxX")) {
        expect_integers_as_in_c(flags + field, conversion);
      }
    }
  }
}

TEST(Format, DecimalDigitsAreExact) {
  std::mt19937_64 random(1);
  for (unsigned i = 0; i < 20'000; ++i) expect_as_in_c("%llu", random() >> i % 64);
  for (uint64_t power = 1; power <= UINT64_MAX / 10; power *= 10) {
    expect_as_in_c("%llu", power * 10);
    expect_as_in_c("%llu", power * 10 - 1);
  }
}

TEST(Format, WhereItIsNotC) {
  EXPECT_EQ(format("%#x|%#.0x|%#06X", 0, 0, 0), "0x0||0X0000");
  EXPECT_EQ(format("%ld %lx %d", -1, 0x80000001, 7), "-1 80000001 7");
  EXPECT_EQ(format("%p %#p %.2p", uintptr_t{0xab}, uintptr_t{0xab}, uintptr_t{0xa}),
            "000000ab 0x000000ab 0a");
  for (const char* unsupported : {"x%zdy", "x%fy", "x%ny", "x%5%y", "x%", "x%l", "x%llld"}) {
    EXPECT_EQ(format(unsupported, 1), "x");
  }
}

TEST(Format, CharactersAndTexts) {
  EXPECT_EQ(format("%%%c%03c%-3c%c", 'a', 'b', 0x100 + 'c', 0), std::string("%a  bc  \0", 9));
  EXPECT_EQ(format("%05s|%-5.2s|%*s|%*s|%.*s", "ab", "abc", 3, "a", -3, "a", -1, "abc"),
            "   ab|ab   |  a|a  |abc");
  EXPECT_EQ(format("%8s|%.5s|%.6s|%ls|%2.0ls", nullptr, nullptr, nullptr, nullptr, nullptr),
            "  (null)||(null)|(null)|  ");
}

TEST(Format, Utf16BecomesUtf8) {
  EXPECT_EQ(format("%ls", u"a\u00e9\u20ac\U0001f600"), "a\u00e9\u20ac\U0001f600");
  EXPECT_EQ(format("%4ls|%-4lc|%.1lc|%lc", u"\u00e9", 0x20ac, 0xe9, 0), "  \u00e9|\u20ac |\u00e9|");
  EXPECT_EQ(format("%ls|%lc", u"\xd800!\xdc00", 0xd800), "\ufffd!\ufffd|\ufffd");
  EXPECT_EQ(format("%.2ls|%.3ls|%.3ls|%.3ls", u"a\u00e9", u"\U0001f600", u"\xd800", u"\xdc00"),
            "a|||\ufffd");
}

TEST(Format, ReadsNothingBeyondThePrecision) {
  const std::vector<char16_t> units = {u'a', u'\u00e9', 0xd800};
  EXPECT_EQ(format("%.3ls", std::vector(units.begin(), units.end() - 1).data()), "a\u00e9");
  EXPECT_EQ(format("%.6ls", units.data()), "a\u00e9");
  EXPECT_EQ(format("%.0ls", units.data() + 3), "");
  EXPECT_EQ(format("%.2s", std::vector{'a', 'b'}.data()), "ab");
}

TEST(Format, CutsAtTheBuffersEndButCountsAll) {
  using outcome = std::pair<std::string, int>;
  EXPECT_EQ(format_into(0, "abc%ls", u"\u20ac"), outcome("", 6));
  EXPECT_EQ(format_into(4, "abcdef"), outcome({"abc\0", 4}, 6));
  EXPECT_EQ(format_into(4, "a%lsb", u"\u20ac"), outcome({"a\0?\0", 4}, 5));
  EXPECT_EQ(format_into(5, "a%lsb", u"\u20ac"), outcome({"a\u20ac\0", 5}, 5));
}

}  // namespace
