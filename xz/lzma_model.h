// The adaptive probabilities of LZMA.
#pragma once

#include "xz/range_decoder.h"

namespace xz {

constexpr uint32_t LZMA_STATES = 12;
constexpr uint32_t POSITION_STATES = 16;
constexpr uint32_t LITERAL_CODER_MAX_BITS = 4;

// A length is short, medium or long, and each class has its own trees.
constexpr uint32_t LOW_LENGTH_BITS = 3;
constexpr uint32_t MID_LENGTH_BITS = 3;
constexpr uint32_t HIGH_LENGTH_BITS = 8;

// A distance is a slot, which gives its two top bits and how many follow, and those other bits.
constexpr uint32_t LENGTH_STATES = 4;
constexpr uint32_t DISTANCE_SLOT_BITS = 6;
constexpr uint32_t FIRST_MID_SLOT = 4;   // below it the slot is the distance
constexpr uint32_t FIRST_FAR_SLOT = 14;  // from here on only the lowest bits have probabilities
constexpr uint32_t FIRST_FAR_DISTANCE = 1 << (FIRST_FAR_SLOT / 2);
constexpr uint32_t DISTANCE_LOW_BITS = 4;

// A literal coder is three trees: the plain one, and one for each bit that a match foretells.
constexpr uint32_t LITERAL_BITS = 8;
constexpr uint32_t LITERAL_TREE_SIZE = 1 << LITERAL_BITS;

struct length_decoder {
  probability choice;
  probability choice2;
  probability low[POSITION_STATES][1 << LOW_LENGTH_BITS];
  probability mid[POSITION_STATES][1 << MID_LENGTH_BITS];
  probability high[1 << HIGH_LENGTH_BITS];
};

struct lzma_model {
  probability match_flag[LZMA_STATES][POSITION_STATES];
  probability rep_flag[LZMA_STATES];
  probability rep0_flag[LZMA_STATES];
  probability rep1_flag[LZMA_STATES];
  probability rep2_flag[LZMA_STATES];
  probability rep0_long_flag[LZMA_STATES][POSITION_STATES];
  probability distance_slot[LENGTH_STATES][1 << DISTANCE_SLOT_BITS];
  probability distance_mid[FIRST_FAR_DISTANCE - FIRST_FAR_SLOT];  // a tree for each slot
  probability distance_low4[1 << DISTANCE_LOW_BITS];
  length_decoder match_length;
  length_decoder rep_length;
  probability literal[1 << LITERAL_CODER_MAX_BITS][3 * LITERAL_TREE_SIZE];
};

constexpr uint32_t PROBABILITY_COUNT = 14134;
static_assert(sizeof(lzma_model) == PROBABILITY_COUNT * sizeof(probability));

}  // namespace xz
