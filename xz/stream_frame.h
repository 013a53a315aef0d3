// The stages that open and close a stream.
#pragma once

#include "xz/stream_state.h"

namespace xz {

result read_stream_header(stream_decoder_state& state, decode_io& io);
result read_stream_footer(stream_decoder_state& state, decode_io& io);

}  // namespace xz
