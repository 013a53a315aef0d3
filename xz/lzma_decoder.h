// The LZMA symbol decoder: literals and matches, from range-coded input into the history window.
#pragma once

#include "xz/lzma2_state.h"

namespace xz {

// Forgets the recent symbols and all that the probabilities have learnt.
void lzma_reset_state(lzma2_decoder_state& state);

// Decodes symbols while the window is below win_limit and the input not above rc_in_limit.
// False if a match reaches further back than the window or the dictionary.
[[nodiscard]] bool lzma_decode_symbols(lzma2_decoder_state& state);

}  // namespace xz
