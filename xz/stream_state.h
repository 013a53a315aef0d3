// The state of the container layer. A stream is:
//
//   Stream Header, { Block Header, data, padding, Check }..., Index, Stream Footer
#pragma once

#include <cstdint>

#include "xz/decode_io.h"

namespace xz {

struct branch_filter_state;
struct lzma2_decoder_state;

constexpr uint32_t STREAM_ALIGNMENT = 4;     // blocks and the Index are padded to this
constexpr uint32_t STREAM_FRAME_BYTES = 12;  // the Stream Header, and the Stream Footer
constexpr uint32_t BLOCK_HEADER_MAX_BYTES = 1024;

// What the decoder expects next.
enum class stream_stage : uint32_t {
  stream_header,
  block_start,
  block_header,
  block_data,
  block_padding,
  block_check,
  index_records,
  index_padding,
  index_crc,
  stream_footer,
};

enum class index_item : uint32_t { record_count, unpadded_size, uncompressed_size };

enum class check_id : uint32_t { none, crc32 };

// A summary of a list of block sizes. One is made of the blocks and one of the Index, so the two
// can be compared in constant memory.
struct size_hash {
  uint64_t unpadded;
  uint64_t uncompressed;
  uint32_t crc;
  uint32_t zero;

  bool operator==(const size_hash&) const = default;
};
static_assert(sizeof(size_hash) == 24);

struct stream_decoder_state {
  stream_stage stage;
  uint32_t bit_pos;      // how far the multibyte integer or the stored CRC32 has been read
  uint64_t value;        // the multibyte integer
  uint32_t input_mark;   // where the input begins that has not been counted yet
  uint32_t output_mark;  // the same for the output
  uint32_t crc;          // of the block's output, then of the Index
  check_id check_kind;
  decode_mode mode;
  bool stalled_once;  // the previous call made no progress

  // The current Block Header. An absent size is all ones.
  uint64_t hdr_compressed;
  uint64_t hdr_uncompressed;
  uint32_t hdr_size;

  // The current block, and those before it.
  uint64_t blk_compressed;
  uint64_t blk_uncompressed;
  uint64_t blk_count;
  size_hash blk_hash;

  // The Index.
  index_item idx_stage;
  uint64_t idx_size;   // without its CRC32
  uint64_t idx_count;  // records still to read
  size_hash idx_hash;

  // The header or footer that is being gathered or parsed.
  uint32_t hbuf_pos;
  uint32_t hbuf_size;
  uint8_t hbuf[BLOCK_HEADER_MAX_BYTES];

  lzma2_decoder_state* lzma2_state;
  branch_filter_state* branch_state;
  bool branch_stage_on;
};

// Each stage has a routine that fails, or leaves the stage as it is to wait for input or output
// room, or ends with this.
inline result enter_stage(stream_decoder_state& state, stream_stage next) {
  state.stage = next;
  return RESULT_OK;
}

}  // namespace xz
