// The decoder of one .xz stream. It accepts the checks None and CRC32, and LZMA2 with or without
// the ARM branch filter in front. crc32_build_table must have run.
#pragma once

#include "xz/stream_state.h"

namespace xz {

// `dict_max` is the largest dictionary of the two buffered modes. Returns null, with nothing left
// allocated, if the heap is too small.
[[nodiscard]] stream_decoder_state* stream_decoder_create(decode_mode mode, uint32_t dict_max);

// Accepts null.
void stream_decoder_release(stream_decoder_state* state);

// Makes the decoder expect a Stream Header.
void stream_decoder_reset(stream_decoder_state& state);

// In MODE_SINGLE_CALL this decodes a whole stream, or fails and leaves the positions as they were.
// In the buffered modes it goes on where the last call stopped, and returns RESULT_NEED_MORE until
// the stream ends, an error shows or two calls in a row make no progress.
[[nodiscard]] result xz_stream_decode(stream_decoder_state& state, decode_io& io);

}  // namespace xz
