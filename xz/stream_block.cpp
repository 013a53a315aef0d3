/*
 * Takes one block through its stages: header, data, padding and check. Each routine consumes what
 * input there is and either enters the next stage or returns with its progress kept in the state,
 * so that a later call can go on. The sizes counted while the data is decoded are held against
 * those the header declares, then added to blk_hash, and the compressed one finally tells how much
 * padding follows.
 */
#include "xz/stream_block.h"

#include "xz/branch_filter.h"
#include "xz/crc32.h"
#include "xz/lzma2_decoder.h"
#include "xz/stream_fields.h"

namespace xz {
namespace {

// The Block Flags, which follow the header's size byte.
constexpr uint32_t BLOCK_FLAGS_OFFSET = 1;
constexpr uint8_t HAS_TWO_FILTERS = 0x01;
constexpr uint8_t UNSUPPORTED_FLAGS = 0x3e;  // more than two filters, and the reserved bits
constexpr uint8_t HAS_COMPRESSED_SIZE = 0x40;
constexpr uint8_t HAS_UNCOMPRESSED_SIZE = 0x80;

// As the largest value, it also passes the "greater than" tests in read_block_data. No decoded
// integer can equal it, since those have at most 63 bits.
constexpr uint64_t SIZE_ABSENT = UINT64_MAX;
constexpr uint32_t FILTER_HEAD_BYTES = 2;  // its ID and the size of its properties

uint32_t header_bytes_left(const stream_decoder_state& state) {
  return state.hbuf_size - state.hbuf_pos;
}

uint8_t take_header_byte(stream_decoder_state& state) {
  return state.hbuf[state.hbuf_pos++];
}

bool parse_size(stream_decoder_state& state, bool present, uint64_t& size) {
  size = SIZE_ABSENT;
  if (!present) return true;

  // The whole header is in hbuf by now, so an integer that asks for more bytes is as wrong as a
  // malformed one.
  const result outcome = decode_multibyte_int(state, state.hbuf, state.hbuf_pos, state.hbuf_size);
  size = state.value;
  return outcome == FIELD_COMPLETE;
}

result parse_branch_filter(stream_decoder_state& state) {
  if (header_bytes_left(state) < FILTER_HEAD_BYTES) return RESULT_UNSUPPORTED_OPTIONS;

  const result selected = branch_filter_select(*state.branch_state, take_header_byte(state));
  if (selected != RESULT_OK) return selected;
  const uint8_t property_bytes = take_header_byte(state);
  return property_bytes == 0 ? RESULT_OK : RESULT_UNSUPPORTED_OPTIONS;
}

result parse_lzma2_filter(stream_decoder_state& state) {
  if (header_bytes_left(state) < FILTER_HEAD_BYTES) return RESULT_CORRUPT_DATA;

  const uint8_t filter_id = take_header_byte(state);
  const uint8_t property_bytes = take_header_byte(state);
  if (filter_id != LZMA2_FILTER_ID || property_bytes != 1) return RESULT_UNSUPPORTED_OPTIONS;
  // The head's two bytes are gone, so the single property byte needs a check of its own.
  if (header_bytes_left(state) == 0) return RESULT_CORRUPT_DATA;
  return lzma2_begin_block(*state.lzma2_state, take_header_byte(state));
}

// Parses `hbuf` from the Block Flags up to the CRC32.
result parse_block_header(stream_decoder_state& state) {
  state.hbuf_pos = BLOCK_FLAGS_OFFSET;
  const uint8_t flags = take_header_byte(state);
  if ((flags & UNSUPPORTED_FLAGS) != 0) return RESULT_UNSUPPORTED_OPTIONS;
  if (!parse_size(state, (flags & HAS_COMPRESSED_SIZE) != 0, state.hdr_compressed) ||
      !parse_size(state, (flags & HAS_UNCOMPRESSED_SIZE) != 0, state.hdr_uncompressed)) {
    return RESULT_CORRUPT_DATA;
  }

  state.branch_stage_on = (flags & HAS_TWO_FILTERS) != 0;
  // The order is that of the header: the branch filter, if there is one, comes first and LZMA2
  // last.
  result outcome = state.branch_stage_on ? parse_branch_filter(state) : RESULT_OK;
  if (outcome == RESULT_OK) outcome = parse_lzma2_filter(state);
  if (outcome != RESULT_OK) return outcome;

  while (header_bytes_left(state) != 0) {
    if (take_header_byte(state) != 0) return RESULT_UNSUPPORTED_OPTIONS;
  }
  return RESULT_OK;
}

bool size_agrees(uint64_t declared, uint64_t found) {
  return declared == SIZE_ABSENT || declared == found;
}

// Runs once per block, when the decoder reports the end of its data, and before read_block_padding
// starts to count padding in blk_compressed.
result finish_block_data(stream_decoder_state& state) {
  if (!size_agrees(state.hdr_compressed, state.blk_compressed) ||
      !size_agrees(state.hdr_uncompressed, state.blk_uncompressed)) {
    return RESULT_CORRUPT_DATA;
  }
  const uint32_t check_bytes = state.check_kind == check_id::crc32 ? CRC32_BYTES : 0;
  // The padding is left out: a header of 12 bytes, 101 bytes of data and a CRC32 of 4 add 117.
  state.blk_hash.unpadded += state.hdr_size + state.blk_compressed + check_bytes;
  state.blk_hash.uncompressed += state.blk_uncompressed;
  chain_size_hash(state.blk_hash);
  ++state.blk_count;
  return enter_stage(state, stream_stage::block_padding);
}

}  // namespace

result begin_block(stream_decoder_state& state, uint8_t size_byte) {
  // The size byte counts in units of STREAM_ALIGNMENT, less one: with units of 4 bytes, a 2 means
  // 12 bytes. The total includes the size byte itself, which is gathered again with the rest so
  // that the CRC32 covers it.
  state.hdr_size = (size_byte + 1U) * STREAM_ALIGNMENT;
  state.hbuf_size = state.hdr_size;
  state.hbuf_pos = 0;
  return enter_stage(state, stream_stage::block_header);
}

result read_block_header(stream_decoder_state& state, decode_io& io) {
  if (!gather_header_bytes(state, io)) return RESULT_NEED_MORE;

  // From here on hbuf_size ends before the stored CRC32, so the parser cannot take its bytes for
  // fields.
  state.hbuf_size -= CRC32_BYTES;
  if (!crc_matches(state.hbuf, state.hbuf_size, state.hbuf + state.hbuf_size)) {
    return RESULT_CORRUPT_DATA;
  }
  const result parsed = parse_block_header(state);
  if (parsed != RESULT_OK) return parsed;

  state.hbuf_pos = 0;
  state.blk_compressed = 0;
  state.blk_uncompressed = 0;
  return enter_stage(state, stream_stage::block_data);
}

result read_block_data(stream_decoder_state& state, decode_io& io) {
  // Both decoders only move the positions in `io`; the marks turn that into the byte counts of
  // this call.
  state.input_mark = io.input_pos;
  state.output_mark = io.output_pos;
  const result outcome = state.branch_stage_on
                             ? branch_filter_run(*state.branch_state, *state.lzma2_state, io)
                             : lzma2_decode_chunks(*state.lzma2_state, io);

  const uint32_t produced = io.output_pos - state.output_mark;
  state.blk_compressed += io.input_pos - state.input_mark;
  state.blk_uncompressed += produced;
  // Tested after each call, so a block that outgrows its declared size fails without waiting for
  // its end. Sizes that are too small show only in finish_block_data.
  if (state.blk_compressed > state.hdr_compressed ||
      state.blk_uncompressed > state.hdr_uncompressed) {
    return RESULT_CORRUPT_DATA;
  }
  if (state.check_kind == check_id::crc32) {
    // Covers the final bytes, behind the branch filter, and continues from the last call's value.
    // It has to happen now, as only this call's output is at hand.
    state.crc = crc32_accumulate(io.output + state.output_mark, produced, state.crc);
  }
  return outcome == RESULT_END_OF_STREAM ? finish_block_data(state) : outcome;
}

result read_block_padding(stream_decoder_state& state, decode_io& io) {
  // blk_compressed doubles as the padding counter, so a wait for input loses nothing. With an
  // alignment of 4, 101 bytes of data call for three zero bytes.
  for (; state.blk_compressed % STREAM_ALIGNMENT != 0; ++state.blk_compressed) {
    if (input_left(io) == 0) return RESULT_NEED_MORE;
    if (take_byte(io) != 0) return RESULT_CORRUPT_DATA;
  }
  return enter_stage(state, stream_stage::block_check);
}

result read_block_check(stream_decoder_state& state, decode_io& io) {
  if (state.check_kind == check_id::none) return enter_stage(state, stream_stage::block_start);
  return read_stored_crc(state, io, stream_stage::block_start);
}

}  // namespace xz
