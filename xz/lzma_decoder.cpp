#include "xz/lzma_decoder.h"

namespace xz {
namespace {

// The state sums up the kinds of the last few symbols. Below FIRST_MATCH_STATE the very last one
// was a literal.
constexpr uint32_t FIRST_MATCH_STATE = 7;
constexpr uint32_t LITERAL_THEN_MATCH = 7;
constexpr uint32_t LITERAL_THEN_REP = 8;
constexpr uint32_t LITERAL_THEN_SHORT_REP = 9;
constexpr uint32_t MATCH_THEN_MATCH = 10;
constexpr uint32_t MATCH_THEN_REP = 11;
constexpr uint8_t STATE_AFTER_LITERAL[LZMA_STATES] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};

constexpr uint32_t MIN_LENGTH = 2;
constexpr uint32_t FIRST_MID_LENGTH = MIN_LENGTH + (1 << LOW_LENGTH_BITS);
constexpr uint32_t FIRST_HIGH_LENGTH = FIRST_MID_LENGTH + (1 << MID_LENGTH_BITS);

EXPANDED bool after_literal(uint32_t lzma_state) {
  return lzma_state < FIRST_MATCH_STATE;
}

// A literal behind a match: as long as its bits are those of the byte that would have continued
// the match, each has its own probabilities.
EXPANDED uint32_t decode_matched_literal(range_decoder& rc, probability* coder,
                                         uint32_t match_byte) {
  // These count in bytes, and add up to the offset of the tree to use: the plain one once
  // `matching` has become 0, else the second or third, as the match's bit is 0 or 1.
  uint32_t matching = LITERAL_TREE_SIZE * sizeof(probability);
  const uint32_t match_bits = match_byte * uint32_t{sizeof(probability)};

  tree_walk walk = walk_from_root(coder);
  repeat<loop::fast>(LITERAL_BITS, [&](uint32_t i) {
    const uint32_t match_bit = match_bits << (i + 1) & matching;
    const uint32_t offset = matching + match_bit;
    // `matching` lasts if the two bits agree: this line is for a decoded 0, the callback for a 1.
    matching ^= match_bit;
    descend(rc, walk, offset, [&] { matching = match_bit; });
  });
  return path_of(walk, LITERAL_BITS);
}

EXPANDED uint32_t lzma_decode_match_length(range_decoder& rc, length_decoder& lengths,
                                           uint32_t position_state) {
  if (!decode_flag(rc, lengths.choice)) {
    return MIN_LENGTH + decode_tree<loop::fast>(rc, lengths.low[position_state], LOW_LENGTH_BITS);
  }
  if (!decode_flag(rc, lengths.choice2)) {
    return FIRST_MID_LENGTH +
           decode_tree<loop::small>(rc, lengths.mid[position_state], MID_LENGTH_BITS);
  }
  return FIRST_HIGH_LENGTH + decode_tree<loop::small>(rc, lengths.high, HIGH_LENGTH_BITS);
}

EXPANDED uint32_t decode_distance(range_decoder& rc, lzma_model& model, uint32_t length) {
  const uint32_t length_state = std::min(length - MIN_LENGTH, LENGTH_STATES - 1);
  const uint32_t slot =
      decode_tree<loop::fast>(rc, model.distance_slot[length_state], DISTANCE_SLOT_BITS);
  if (slot < FIRST_MID_SLOT) return slot;

  const uint32_t top_bits = 2 + slot % 2;
  const uint32_t bits = slot / 2 - 1;
  if (slot < FIRST_FAR_SLOT) {
    const uint32_t base = top_bits << bits;
    return decode_reverse_tree<loop::small>(rc, model.distance_mid + (base - slot) - 1, bits, base);
  }
  const uint32_t direct_bits = bits - DISTANCE_LOW_BITS;
  const uint32_t high_part =
      decode_direct_bits(rc, 1U << (direct_bits - 1), top_bits << direct_bits);
  return decode_reverse_tree<loop::fast>(rc, model.distance_low4, DISTANCE_LOW_BITS,
                                         high_part << DISTANCE_LOW_BITS);
}

// What changes with every symbol. It is copied out of the state for a whole call: stores into the
// window could alias the state, and would have the compiler load every field again and again.
struct symbol_cursor {
  range_decoder rc;
  history_window window;
  uint32_t lzma_state;
  uint32_t previous_byte;
};

EXPANDED void decode_literal(lzma2_decoder_state& state, symbol_cursor& at) {
  // The coder is chosen by the low bits of the position and the top lc bits of the previous byte.
  const uint32_t context = (at.window.win_pos & state.lp_mask) << LITERAL_BITS | at.previous_byte;
  probability* coder = state.probabilities.literal[context << state.lc >> LITERAL_BITS];

  at.previous_byte =
      after_literal(at.lzma_state)
          ? decode_tree<loop::fast>(at.rc, coder, LITERAL_BITS)
          : decode_matched_literal(at.rc, coder, history_byte(at.window, state.rep0));
  at.window.win_buf[at.window.win_pos++] = static_cast<uint8_t>(at.previous_byte);
  at.lzma_state = STATE_AFTER_LITERAL[at.lzma_state];
}

// Moves rep1, rep2 or rep3 to the front.
EXPANDED void choose_older_distance(lzma2_decoder_state& state, symbol_cursor& at) {
  lzma_model& model = state.probabilities;
  uint32_t distance = state.rep1;
  if (decode_flag(at.rc, model.rep1_flag[at.lzma_state])) {
    distance = state.rep2;
    if (decode_flag(at.rc, model.rep2_flag[at.lzma_state])) std::swap(distance, state.rep3);
    state.rep2 = state.rep1;
  }
  state.rep1 = state.rep0;
  state.rep0 = distance;
}

// Moves one of the last four distances to rep0. True for a short repeat: one byte, and no length.
EXPANDED bool choose_repeat(lzma2_decoder_state& state, symbol_cursor& at,
                            uint32_t position_state) {
  lzma_model& model = state.probabilities;
  if (!decode_flag(at.rc, model.rep0_flag[at.lzma_state])) {
    return !decode_flag(at.rc, model.rep0_long_flag[at.lzma_state][position_state]);
  }
  choose_older_distance(state, at);
  return false;
}

// Leaves the distance in rep0, and returns the length.
EXPANDED uint32_t decode_match(lzma2_decoder_state& state, symbol_cursor& at,
                               uint32_t position_state) {
  lzma_model& model = state.probabilities;
  const bool repeated = decode_flag(at.rc, model.rep_flag[at.lzma_state]);
  if (!repeated) {
    at.lzma_state = after_literal(at.lzma_state) ? LITERAL_THEN_MATCH : MATCH_THEN_MATCH;
  } else if (choose_repeat(state, at, position_state)) {
    at.lzma_state = after_literal(at.lzma_state) ? LITERAL_THEN_SHORT_REP : MATCH_THEN_REP;
    return 1;
  } else {
    at.lzma_state = after_literal(at.lzma_state) ? LITERAL_THEN_REP : MATCH_THEN_REP;
  }

  const uint32_t length = lzma_decode_match_length(
      at.rc, repeated ? model.rep_length : model.match_length, position_state);
  if (!repeated) {
    state.rep3 = state.rep2;
    state.rep2 = state.rep1;
    state.rep1 = state.rep0;
    state.rep0 = decode_distance(at.rc, model, length);
  }
  return length;
}

EXPANDED bool decode_symbol(lzma2_decoder_state& state, symbol_cursor& at) {
  lzma_model& model = state.probabilities;
  const uint32_t position_state = at.window.win_pos & state.pb_mask;
  if (!decode_flag(at.rc, model.match_flag[at.lzma_state][position_state])) {
    decode_literal(state, at);
    return true;
  }

  uint32_t length = decode_match(state, at, position_state);
  const uint32_t distance = state.rep0;
  if (distance >= state.dict_size || !history_holds(at.window, distance)) [[unlikely]] {
    return false;
  }
  history_copy_match(at.window, length, distance);
  state.pending_len = length;
  at.previous_byte = at.window.win_buf[at.window.win_pos - 1];
  return true;
}

}  // namespace

void lzma_reset_state(lzma2_decoder_state& state) {
  state.lzma_state = 0;
  state.rep0 = state.rep1 = state.rep2 = state.rep3 = 0;
  state.pending_len = 0;
  std::fill_n(reinterpret_cast<probability*>(&state.probabilities), PROBABILITY_COUNT, EVEN_CHANCE);
}

[[gnu::flatten]] bool lzma_decode_symbols(lzma2_decoder_state& state) {
  history_window& window = state.window;
  if (state.pending_len != 0 && window.win_pos < window.win_limit) {
    history_copy_match(window, state.pending_len, state.rep0);
  }

  symbol_cursor at = {
      .rc = {state.rc_range, state.rc_code, state.rc_in + state.rc_in_pos},
      .window = window,
      .lzma_state = state.lzma_state,
      .previous_byte = history_holds(window, 0) ? history_byte(window, 0) : 0U,
  };
  const uint8_t* const input_limit = state.rc_in + state.rc_in_limit;
  while (at.window.win_pos < at.window.win_limit && at.rc.next <= input_limit) {
    if (!decode_symbol(state, at)) return false;
  }
  normalize(at.rc);

  state.rc_range = at.rc.range;
  state.rc_code = at.rc.code;
  state.rc_in_pos = static_cast<uint32_t>(at.rc.next - state.rc_in);
  state.lzma_state = at.lzma_state;
  window.win_pos = at.window.win_pos;
  return true;
}

}  // namespace xz
