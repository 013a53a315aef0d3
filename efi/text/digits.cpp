#include "efi/text/digits.h"

#include "efi/text/numbers.h"

namespace efi {
namespace {

constexpr char DIGITS[] = "0123456789ABCDEF";

// Decimal digits are made in groups of four, from limbs of 16 bits.
constexpr uint32_t GROUP_DIGITS = 4;
constexpr uint32_t GROUP_BASE = 10000;
constexpr uint32_t LIMBS = 4;

// The groups of 2^0, 2^16, 2^32 and 2^48, the lowest first.
constexpr uint16_t LIMB_WEIGHTS[LIMBS][LIMBS] = {
    {1}, {5536, 6}, {7296, 9496, 42}, {656, 7671, 4749, 281}};

// x / 10 for x below 16389, and x / 10000 for x below 1,128,869,999. No group sum is that large.
constexpr uint32_t TENTH = 0xccd;
constexpr uint32_t TENTH_SHIFT = 15;
constexpr uint64_t TEN_THOUSANDTH = 0x346dc5d7;
constexpr uint32_t TEN_THOUSANDTH_SHIFT = 43;

void emit_four_digits(char* end, uint32_t value) {
  for (uint32_t i = 0; i < GROUP_DIGITS; ++i) {
    const uint32_t rest = value * TENTH >> TENTH_SHIFT;
    *--end = DIGITS[value - rest * DECIMAL];
    value = rest;
  }
}

// Returns what is left for the higher digits.
uint32_t emit_low_four_digits(char* end, uint32_t value) {
  const auto carry = static_cast<uint32_t>(value * TEN_THOUSANDTH >> TEN_THOUSANDTH_SHIFT);
  emit_four_digits(end, value - carry * GROUP_BASE);
  return carry;
}

char* emit_decimal(char* end, uint64_t value) {
  char* first = end;
  uint32_t sum = 0;
  for (uint32_t group = 0; group < LIMBS; ++group, first -= GROUP_DIGITS) {
    uint64_t limbs = value;
    for (const auto& weights : LIMB_WEIGHTS) {
      sum += uint32_t{static_cast<uint16_t>(limbs)} * weights[group];
      limbs >>= 16;
    }
    sum = emit_low_four_digits(first, sum);
  }
  emit_four_digits(first, sum);
  first -= GROUP_DIGITS;

  while (first != end && *first == '0') ++first;
  return first;
}

}  // namespace

char* emit_digits(char* end, uint64_t value, uint32_t base) {
  if (base == DECIMAL) return emit_decimal(end, value);

  for (; value != 0; value >>= base == OCTAL ? 3 : 4) *--end = DIGITS[value & (base - 1)];
  return end;
}

}  // namespace efi
