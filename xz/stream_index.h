// The stages of the Index, which lists the sizes of all blocks once more.
#pragma once

#include "xz/stream_state.h"

namespace xz {

constexpr uint8_t INDEX_INDICATOR = 0x00;

// The Index Indicator is the next byte of the input.
result begin_index(stream_decoder_state& state, decode_io& io);

result read_index_records(stream_decoder_state& state, decode_io& io);
result read_index_padding(stream_decoder_state& state, decode_io& io);
result read_index_crc(stream_decoder_state& state, decode_io& io);

}  // namespace xz
