// Our routines against the host's C library, over every pair of a few awkward strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Only lib/ defines these names, so a test that links has reached it.
extern "C" {
void* zerak_memcpy(void*, const void*, size_t);
void* zerak_memmove(void*, const void*, size_t);
void* zerak_memset(void*, int, size_t);
int zerak_memcmp(const void*, const void*, size_t);
void* zerak_memchr(const void*, int, size_t);
size_t zerak_strlen(const char*);
size_t zerak_strnlen(const char*, size_t);
int zerak_strcmp(const char*, const char*);
int zerak_strncmp(const char*, const char*, size_t);
char* zerak_strchr(const char*, int);
char* zerak_strrchr(const char*, int);
char* zerak_strstr(const char*, const char*);
}

namespace {

const char* const TEXTS[] = {"", "a", "ab", "aab", "abab", "b", "a\xe9", "\xe9z"};

int sign(int value) {
  return value < 0 ? -1 : std::min(value, 1);
}

TEST(Runtime, Copies) {
  for (size_t from = 0; from < 5; ++from) {
    for (size_t to = 0; to < 5; ++to) {
      for (const size_t count : {0U, 1U, 5U}) {
        std::string ours = "0123456789";
        std::string expected = ours;
        std::memmove(&expected[to], &expected[from], count);
        EXPECT_EQ(zerak_memmove(&ours[to], &ours[from], count), &ours[to]);
        EXPECT_EQ(ours, expected);
      }
    }
  }
}

TEST(Runtime, MemcpyAscendsAndMemsetTakesTheLowByte) {
  std::string text = "abcdef";
  EXPECT_EQ(zerak_memcpy(&text[1], text.data(), 3), &text[1]);
  EXPECT_EQ(text, "aaaaef");
  EXPECT_EQ(zerak_memset(&text[2], 0x100 + 'x', 3), &text[2]);
  EXPECT_EQ(text, "aaxxxf");
}

TEST(Runtime, ComparesAndFindsTexts) {
  for (const char* left : TEXTS) {
    for (const char* right : TEXTS) {
      SCOPED_TRACE(std::string(left) + " and " + right);
      const size_t shared = std::min(std::strlen(left), std::strlen(right)) + 1;
      EXPECT_EQ(sign(zerak_memcmp(left, right, shared)), sign(std::memcmp(left, right, shared)));
      EXPECT_EQ(sign(zerak_strcmp(left, right)), sign(std::strcmp(left, right)));
      EXPECT_EQ(zerak_strstr(left, right), std::strstr(left, right));
      for (size_t limit = 0; limit < 6; ++limit) {
        EXPECT_EQ(sign(zerak_strncmp(left, right, limit)), sign(std::strncmp(left, right, limit)));
      }
    }
  }
}

TEST(Runtime, MeasuresTextsAndFindsCharacters) {
  for (const char* text : TEXTS) {
    const size_t length = std::strlen(text);
    EXPECT_EQ(zerak_strlen(text), length);
    EXPECT_EQ(zerak_strnlen(text, 2), strnlen(text, 2));
    for (const int character : {0x00, 0x61, 0x62, 0xe9, 0x161, 0x71}) {
      EXPECT_EQ(zerak_strchr(text, character), std::strchr(text, character));
      EXPECT_EQ(zerak_strrchr(text, character), std::strrchr(text, character));
      EXPECT_EQ(zerak_memchr(text, character, length), std::memchr(text, character, length));
    }
  }
  const char unterminated[] = {'a', 'b'};
  EXPECT_EQ(zerak_strnlen(unterminated, 2), 2U);
}

}  // namespace
