// The kinds of field that the container is made of. A reader that runs out of input keeps its place
// in the state.
#pragma once

#include "xz/stream_state.h"

namespace xz {

constexpr result FIELD_COMPLETE = RESULT_END_OF_STREAM;

// Reads one multibyte integer from buffer[position, size) into `value`.
// Returns FIELD_COMPLETE, RESULT_NEED_MORE or RESULT_CORRUPT_DATA.
result decode_multibyte_int(stream_decoder_state& state, const uint8_t* buffer, uint32_t& position,
                            uint32_t size);

// Copies input into `hbuf`. True once it holds `hbuf_size` bytes.
bool gather_header_bytes(stream_decoder_state& state, decode_io& io);

// Compares a CRC32 in the input with `crc`. If they are equal it clears `crc` and enters `next`.
result read_stored_crc(stream_decoder_state& state, decode_io& io, stream_stage next);

// Whether the CRC32 field at `stored` is that of the bytes.
bool crc_matches(const uint8_t* bytes, uint32_t length, const uint8_t* stored);

// Ends a record whose two sizes have been added to the hash.
void chain_size_hash(size_hash& hash);

}  // namespace xz
