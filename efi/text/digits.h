// The digits of a number, found without a division: older processors have no instruction for one.
#pragma once

#include <cstdint>

namespace efi {

constexpr uint32_t MAX_DIGITS = 22;  // of 64 bits in octal

// Writes the digits of `value` in base 8, 10 or 16 so that they end just before `end`, where there
// must be room for MAX_DIGITS. Returns the first one. Letters are upper case, and 0 has no digits.
char* emit_digits(char* end, uint64_t value, uint32_t base);

}  // namespace efi
