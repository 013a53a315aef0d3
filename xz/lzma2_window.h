// Where the history window's memory comes from, and how its bytes reach the output.
#pragma once

#include "xz/lzma2_state.h"

namespace xz {

// False if the heap has no room for a fixed dictionary.
[[nodiscard]] bool window_create(lzma2_decoder_state& state);

void window_release(lzma2_decoder_state& state);

// Makes the window fit for a block with a dictionary of dict_size bytes.
result window_begin_block(lzma2_decoder_state& state);

// A dictionary reset: no match can reach what was decoded before.
void window_reset(lzma2_decoder_state& state, const decode_io& io);

// How many bytes can be decoded before the next flush.
uint32_t window_room(const lzma2_decoder_state& state, const decode_io& io);

// Hands the newly decoded bytes to the output, and returns their number.
uint32_t window_flush(lzma2_decoder_state& state, decode_io& io);

}  // namespace xz
