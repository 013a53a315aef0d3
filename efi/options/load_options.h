// The load options: UTF-16 text from outside, of any length and not necessarily terminated.
#pragma once

#include <cstdint>
#include <span>

namespace efi {

using utf16_span = std::span<const char16_t>;

// An odd last byte is left out, and null options are empty whatever their size says.
inline utf16_span load_option_units(const void* options, uint32_t bytes) {
  if (options == nullptr) return {};
  return {static_cast<const char16_t*>(options), bytes / sizeof(char16_t)};
}

// `rest` must not be empty.
inline char16_t take_unit(utf16_span& rest) {
  const char16_t unit = rest.front();
  rest = rest.subspan(1);
  return unit;
}

// May replace the options before they are searched for file names. This one leaves them alone.
inline void load_options_hook(const void** /*options*/, uint32_t* /*bytes*/) {}

}  // namespace efi
