// LZMA's range decoder. Its routines are the innermost loop of the whole boot: they are expanded
// where they are called, on a local copy of the record, so that its fields live in registers.
// `make bench` shows the effect of any change here.
#pragma once

#include <cstdint>

#include "lib/optimizer.h"

namespace xz {

// The chance that a bit is 0. After each bit it moves 1/32 of the way to one of its extremes.
using probability = uint16_t;

constexpr uint32_t PROBABILITY_BITS = 11;
constexpr uint32_t ADAPTATION_SHIFT = 5;
constexpr int32_t ALWAYS_0 = 1 << PROBABILITY_BITS;
constexpr int32_t ALWAYS_1 = (1 << ADAPTATION_SHIFT) - 1;  // not 0, as the step is rounded down
constexpr probability EVEN_CHANCE = ALWAYS_0 / 2;

constexpr uint32_t RANGE_FLOOR = 1 << 24;

struct range_decoder {
  uint32_t range;
  uint32_t code;
  const uint8_t* next;  // read without a bound: see SYMBOL_INPUT_MAX
};

EXPANDED void normalize(range_decoder& rc) {
  if (rc.range < RANGE_FLOOR) [[unlikely]] {
    keep_as_branch();
    rc.range <<= 8;
    rc.code = (rc.code << 8) + *rc.next++;
  }
}

// Decodes one bit, and calls `if_1` if it is 1. As long as that takes only an instruction or two,
// the decision becomes conditional instructions. That matters: no processor can predict these bits.
template <typename action>
EXPANDED void decode_bit(range_decoder& rc, probability& chance_of_0, action if_1) {
  normalize(rc);
  const int32_t chance = chance_of_0;
  uint32_t range = (rc.range >> PROBABILITY_BITS) * static_cast<uint32_t>(chance);
  int32_t way = opaque(ALWAYS_0 - chance);
  if (rc.code >= range) {
    rc.code -= range;
    range = rc.range - range;
    way = ALWAYS_1 - chance;
    if_1();
  }
  rc.range = range;
  chance_of_0 = static_cast<probability>(chance + (way >> ADAPTATION_SHIFT));
}

// A bit that decides what is decoded next.
EXPANDED bool decode_flag(range_decoder& rc, probability& chance_of_0) {
  bool flag = false;
  decode_bit(rc, chance_of_0, [&] { flag = true; });
  return flag;
}

// A walk down a tree of probabilities, whose root is entry 1 and in which entry n has the children
// 2n and 2n + 1. It keeps the node's address, because a halfword load cannot scale an index.
struct tree_walk {
  uintptr_t tree;
  uintptr_t node;
};

EXPANDED tree_walk walk_from_root(probability* tree) {
  return {reinterpret_cast<uintptr_t>(tree), reinterpret_cast<uintptr_t>(tree + 1)};
}

// Decodes the node's bit and goes to that child. The probability lies `offset` bytes from the node.
template <typename action>
EXPANDED void descend(range_decoder& rc, tree_walk& walk, uint32_t offset, action if_1) {
  auto* chance_of_0 = reinterpret_cast<probability*>(walk.node + offset);
  walk.node = opaque(2 * walk.node - walk.tree);
  decode_bit(rc, *chance_of_0, [&] {
    walk.node += sizeof(probability);
    if_1();
  });
}

// The number that the walk's `bits` steps spell, the first one highest.
EXPANDED uint32_t path_of(const tree_walk& walk, uint32_t bits) {
  return static_cast<uint32_t>((walk.node - walk.tree) / sizeof(probability)) - (1U << bits);
}

// Decodes a number, highest bit first.
template <loop KIND>
EXPANDED uint32_t decode_tree(range_decoder& rc, probability* tree, uint32_t bits) {
  tree_walk walk = walk_from_root(tree);
  repeat<KIND>(bits, [&](uint32_t) { descend(rc, walk, 0, [] {}); });
  return path_of(walk, bits);
}

// Decodes the lowest `bits` bits of `value`, which are 0 so far, lowest bit first.
template <loop KIND>
EXPANDED uint32_t decode_reverse_tree(range_decoder& rc, probability* tree, uint32_t bits,
                                      uint32_t value) {
  tree_walk walk = walk_from_root(tree);
  repeat<KIND>(bits, [&](uint32_t i) { descend(rc, walk, 0, [&] { value += 1U << i; }); });
  return value;
}

// Decodes bits for which 0 and 1 are equally likely into `value`, from `bit` down to bit 0.
EXPANDED uint32_t decode_direct_bits(range_decoder& rc, uint32_t bit, uint32_t value) {
  do {
    normalize(rc);
    rc.range >>= 1;
    const uint32_t rest = rc.code - rc.range;
    if (static_cast<int32_t>(rest) >= 0) {
      rc.code = rest;
      value |= bit;
    }
    bit >>= 1;
  } while (bit != 0);
  return value;
}

}  // namespace xz
