// Rounding to powers of two. The arithmetic is done in the value's own type, and wraps.
#pragma once

#include <concepts>
#include <type_traits>

template <std::unsigned_integral T>
constexpr T align_down(T value, std::type_identity_t<T> alignment) {
  return value & ~(alignment - 1);
}

template <std::unsigned_integral T>
constexpr T align_up(T value, std::type_identity_t<T> alignment) {
  return align_down<T>(value + alignment - 1, alignment);
}

template <std::unsigned_integral T>
constexpr bool is_aligned(T value, std::type_identity_t<T> alignment) {
  return align_down(value, alignment) == value;
}
