// The LZMA2 layer: the data of one block, which is a row of stored and LZMA-compressed chunks.
#pragma once

#include "xz/lzma2_state.h"

namespace xz {

constexpr uint8_t LZMA2_FILTER_ID = 0x21;

// Returns a record from the boot heap, or null with nothing left allocated.
[[nodiscard]] lzma2_decoder_state* lzma2_state_alloc(decode_mode mode, uint32_t dict_max);

void lzma2_state_release(lzma2_decoder_state* state);

// Prepares for a block whose dictionary size is coded in `property`. Returns RESULT_OK,
// RESULT_UNSUPPORTED_OPTIONS, RESULT_DICTIONARY_TOO_LARGE or RESULT_OUT_OF_MEMORY.
result lzma2_begin_block(lzma2_decoder_state& state, uint8_t property);

// Decodes as far as `io` allows. Returns RESULT_NEED_MORE, RESULT_CORRUPT_DATA or, behind the
// block's last chunk, RESULT_END_OF_STREAM.
result lzma2_decode_chunks(lzma2_decoder_state& state, decode_io& io);

}  // namespace xz
