// LZMA's range decoder. Its routines are the innermost loop of the whole boot: they are expanded
// where they are called, on a local copy of the record, so that its fields live in registers.
#pragma once

#include <cstdint>

#define EXPANDED [[gnu::always_inline]] inline

namespace xz {

// The chance that a bit is 0, on a scale of PROBABILITY_ONE.
using probability = uint16_t;

constexpr uint32_t PROBABILITY_BITS = 11;
constexpr uint32_t PROBABILITY_ONE = 1 << PROBABILITY_BITS;
constexpr uint32_t ADAPTATION_SHIFT = 5;
constexpr uint32_t RANGE_FLOOR = 1 << 24;

struct range_decoder {
  uint32_t range;
  uint32_t code;
  const uint8_t* next;  // read without a bound: see SYMBOL_INPUT_MAX
};

EXPANDED void normalize(range_decoder& rc) {
  if (rc.range < RANGE_FLOOR) [[unlikely]] {
    rc.range <<= 8;
    rc.code = (rc.code << 8) + *rc.next++;
  }
}

// Decodes one bit, and moves its probability towards what was found.
EXPANDED bool decode_bit(range_decoder& rc, probability& chance_of_0) {
  normalize(rc);
  const uint32_t chance = chance_of_0;
  const uint32_t bound = (rc.range >> PROBABILITY_BITS) * chance;
  if (rc.code < bound) {
    rc.range = bound;
    chance_of_0 =
        static_cast<probability>(chance + ((PROBABILITY_ONE - chance) >> ADAPTATION_SHIFT));
    return false;
  }
  rc.range -= bound;
  rc.code -= bound;
  chance_of_0 = static_cast<probability>(chance - (chance >> ADAPTATION_SHIFT));
  return true;
}

// Decodes a number, highest bit first, from a binary tree whose root is entry 1.
template <uint32_t BITS>
EXPANDED uint32_t decode_tree(range_decoder& rc, probability* tree) {
  uint32_t node = 1;
#pragma GCC unroll 8
  for (uint32_t i = 0; i < BITS; ++i) node = decode_bit(rc, tree[node]) ? 2 * node + 1 : 2 * node;
  return node - (1 << BITS);
}

// Decodes a number, lowest bit first, from the binary tree that begins with `root`.
EXPANDED uint32_t decode_reverse_tree(range_decoder& rc, probability* root, uint32_t bits) {
  uint32_t node = 1;
  uint32_t value = 0;
#pragma GCC unroll 5
  for (uint32_t i = 0; i < bits; ++i) {
    if (decode_bit(rc, root[node - 1])) {
      node = 2 * node + 1;
      value += 1U << i;
    } else {
      node = 2 * node;
    }
  }
  return value;
}

// Appends `count` bits to `value`, at least one, for which 0 and 1 are equally likely.
EXPANDED uint32_t decode_direct_bits(range_decoder& rc, uint32_t value, uint32_t count) {
  do {
    normalize(rc);
    rc.range >>= 1;
    value <<= 1;
    const uint32_t rest = rc.code - rc.range;
    if (static_cast<int32_t>(rest) >= 0) {
      rc.code = rest;
      value |= 1;
    }
  } while (--count != 0);
  return value;
}

}  // namespace xz
