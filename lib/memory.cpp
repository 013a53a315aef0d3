// The memory routines of ISO C, which the product declares through <string.h>. They work byte by
// byte, so they are safe at any alignment, also with the MMU off.
#include <stddef.h>
#include <stdint.h>

extern "C" {

// Copies in ascending order; memmove relies on that.
void* memcpy(void* destination, const void* source, size_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  for (size_t i = 0; i < count; ++i) to[i] = from[i];
  return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
  if (destination <= source) return memcpy(destination, source, count);

  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  while (count-- != 0) to[count] = from[count];
  return destination;
}

void* memset(void* destination, int value, size_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  for (size_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(value);
  return destination;
}

int memcmp(const void* first, const void* second, size_t count) {
  const auto* left = static_cast<const uint8_t*>(first);
  const auto* right = static_cast<const uint8_t*>(second);
  for (size_t i = 0; i < count; ++i) {
    if (left[i] != right[i]) return left[i] - right[i];
  }
  return 0;
}

void* memchr(const void* memory, int value, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(memory);
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] == static_cast<uint8_t>(value)) return const_cast<uint8_t*>(bytes + i);
  }
  return nullptr;
}

}  // extern "C"
