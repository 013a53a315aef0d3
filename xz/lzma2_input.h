// Feeds the symbol decoder, which may read SYMBOL_INPUT_MAX bytes past the limit it is given. Where
// the caller's input is too short for that, the bytes go through hold_buf.
#pragma once

#include "xz/lzma2_state.h"

namespace xz {

// Decodes as much of the current LZMA chunk as the input and win_limit allow, and lowers
// packed_left. False if the data is corrupt.
[[nodiscard]] bool lzma2_feed_symbol_decoder(lzma2_decoder_state& state, decode_io& io);

}  // namespace xz
