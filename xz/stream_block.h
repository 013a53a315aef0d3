// The stages of one block.
#pragma once

#include "xz/stream_state.h"

namespace xz {

// `size_byte` is the Block Header's first byte, which is still in the input.
result begin_block(stream_decoder_state& state, uint8_t size_byte);

result read_block_header(stream_decoder_state& state, decode_io& io);
result read_block_data(stream_decoder_state& state, decode_io& io);
result read_block_padding(stream_decoder_state& state, decode_io& io);
result read_block_check(stream_decoder_state& state, decode_io& io);

}  // namespace xz
