// The state that the LZMA2 chunk layer shares with the LZMA symbol decoder.
#pragma once

#include "xz/decode_io.h"
#include "xz/history_window.h"
#include "xz/lzma_model.h"

namespace xz {

// The most input that one symbol takes, the closing normalisation included. The symbol decoder
// looks at its input limit only between symbols, so this much must be readable from that limit on.
constexpr uint32_t SYMBOL_INPUT_MAX = 21;

// What the chunk layer expects next.
enum class chunk_part : uint32_t {
  control,
  unpacked_size_high,
  unpacked_size_low,
  packed_size_high,
  packed_size_low,
  properties,
  range_coder_start,
  lzma_data,
  stored_data,
};

struct lzma2_decoder_state {
  // The range decoder, and its input: the caller's or hold_buf.
  uint32_t rc_range;
  uint32_t rc_code;
  uint32_t rc_init_left;  // start bytes still to be read
  const uint8_t* rc_in;
  uint32_t rc_in_pos;
  uint32_t rc_in_limit;  // no symbol is begun above this position

  history_window window;
  uint32_t dict_size;  // bounds every distance
  uint32_t dict_max;
  uint32_t dict_allocated;
  decode_mode mode;

  // The current chunk.
  chunk_part chunk_stage;
  chunk_part chunk_next_stage;  // what follows the packed size
  uint32_t unpacked_left;
  uint32_t packed_left;
  bool dict_reset_pending;  // the next chunk must reset the dictionary
  bool props_pending;       // the next LZMA chunk must bring properties

  // The symbol decoder.
  uint32_t rep0;  // the last four match distances, the latest first
  uint32_t rep1;
  uint32_t rep2;
  uint32_t rep3;
  uint32_t lzma_state;
  uint32_t pending_len;  // what is left of a match that met win_limit
  uint32_t lc;           // how many bits of the previous byte choose the literal coder
  uint32_t lp_mask;      // the bits of the position that choose it
  uint32_t pb_mask;      // the bits of the position that make the position state
  lzma_model probabilities;

  // Input that came in too small a piece for the symbol decoder to read in place.
  uint32_t hold_size;
  uint8_t hold_buf[3 * SYMBOL_INPUT_MAX];
};

}  // namespace xz
