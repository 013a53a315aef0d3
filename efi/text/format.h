// The stub's formatter. It follows ISO C for the conversions c, d, i, o, p, s, u, x and X with the
// modifiers hh, h, l and ll; anything else ends the output. With l, a number has 32 bits, and a
// character or text is UTF-16 and comes out as UTF-8. Unlike in C, "%#x" of 0 is "0x0".
#pragma once

#include <cstdarg>
#include <cstdint>

namespace efi {

// Both return the length of the whole output, of which at most size - 1 bytes are stored.
int vsnprintf(char* buffer, uint32_t size, const char* format, va_list arguments);
int snprintf(char* buffer, uint32_t size, const char* format, ...);

}  // namespace efi
