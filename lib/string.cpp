// The string routines of ISO C and POSIX that the product declares through <string.h>.
#include <stddef.h>
#include <stdint.h>

extern "C" {

size_t strnlen(const char* text, size_t limit) {
  size_t length = 0;
  while (length < limit && text[length] != '\0') ++length;
  return length;
}

size_t strlen(const char* text) {
  return strnlen(text, SIZE_MAX);
}

int strncmp(const char* first, const char* second, size_t limit) {
  for (size_t i = 0; i < limit; ++i) {
    const int difference = static_cast<uint8_t>(first[i]) - static_cast<uint8_t>(second[i]);
    if (difference != 0 || first[i] == '\0') return difference;
  }
  return 0;
}

int strcmp(const char* first, const char* second) {
  return strncmp(first, second, SIZE_MAX);
}

char* strchr(const char* text, int character) {
  for (; *text != static_cast<char>(character); ++text) {
    if (*text == '\0') return nullptr;
  }
  return const_cast<char*>(text);
}

char* strrchr(const char* text, int character) {
  const char* last = nullptr;
  do {
    if (*text == static_cast<char>(character)) last = text;
  } while (*text++ != '\0');
  return const_cast<char*>(last);
}

char* strstr(const char* text, const char* wanted) {
  const size_t length = strlen(wanted);
  for (; strncmp(text, wanted, length) != 0; ++text) {
    if (*text == '\0') return nullptr;
  }
  return const_cast<char*>(text);
}

}  // extern "C"
