#include "xz/lzma2_input.h"

#include <string.h>

#include "xz/lzma_decoder.h"

namespace xz {
namespace {

// Enough to get past the held bytes, and it leaves room for one symbol's worth of zeros.
constexpr uint32_t HOLD_FILL_MAX = 2 * SYMBOL_INPUT_MAX;

// Decodes from `bytes`, beginning no symbol above `limit`, and leaves the number of bytes used in
// rc_in_pos. False also if that is more than the `real_bytes` that belong to the chunk.
bool decode_from(lzma2_decoder_state& state, const uint8_t* bytes, uint32_t limit,
                 uint32_t real_bytes) {
  state.rc_in = bytes;
  state.rc_in_pos = 0;
  state.rc_in_limit = limit;
  if (!lzma_decode_symbols(state) || state.rc_in_pos > real_bytes) return false;

  state.packed_left -= state.rc_in_pos;
  return true;
}

// Decodes from the held bytes, topped up with input that is not consumed until it has been used.
bool decode_held_bytes(lzma2_decoder_state& state, decode_io& io) {
  const uint32_t held = state.hold_size;
  const uint32_t wanted = std::min(HOLD_FILL_MAX, state.packed_left);
  const uint32_t total = held + std::min(wanted - held, input_left(io));
  memcpy(state.hold_buf + held, io.input + io.input_pos, total - held);

  const bool chunk_complete = total == state.packed_left;
  if (chunk_complete) {
    memset(state.hold_buf + total, 0, sizeof state.hold_buf - total);
  } else if (total < SYMBOL_INPUT_MAX) {
    io.input_pos += total - held;
    state.hold_size = total;
    return true;
  }

  const uint32_t limit = chunk_complete ? total : total - SYMBOL_INPUT_MAX;
  if (!decode_from(state, state.hold_buf, limit, total)) return false;

  const uint32_t used = state.rc_in_pos;
  if (used < held) {
    state.hold_size = held - used;
    memmove(state.hold_buf, state.hold_buf + used, state.hold_size);
  } else {
    io.input_pos += used - held;
    state.hold_size = 0;
  }
  return true;
}

bool decode_input_in_place(lzma2_decoder_state& state, decode_io& io) {
  const uint32_t limit = std::min(state.packed_left, input_left(io) - SYMBOL_INPUT_MAX);
  if (!decode_from(state, io.input + io.input_pos, limit, state.packed_left)) return false;

  io.input_pos += state.rc_in_pos;
  return true;
}

void hold_rest_of_input(lzma2_decoder_state& state, decode_io& io) {
  state.hold_size = std::min(input_left(io), state.packed_left);
  memcpy(state.hold_buf, io.input + io.input_pos, state.hold_size);
  io.input_pos += state.hold_size;
}

}  // namespace

bool lzma2_feed_symbol_decoder(lzma2_decoder_state& state, decode_io& io) {
  if (state.hold_size != 0 || state.packed_left == 0) {
    if (!decode_held_bytes(state, io)) return false;
    if (state.hold_size != 0) return true;
  }
  if (input_left(io) >= SYMBOL_INPUT_MAX && !decode_input_in_place(state, io)) return false;
  if (input_left(io) < SYMBOL_INPUT_MAX) hold_rest_of_input(state, io);
  return true;
}

}  // namespace xz
