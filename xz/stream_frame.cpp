/*
 * Checks the 12-byte frames at both ends of a stream. Each reader gathers its frame into hbuf,
 * over several calls if need be, and examines it only when complete. The header sets check_kind,
 * which the footer must repeat, and the footer also relies on the idx_size totalled by the Index
 * stages.
 */
#include "xz/stream_frame.h"

#include <string.h>

#include "lib/byte_order.h"
#include "xz/crc32.h"
#include "xz/stream_fields.h"

namespace xz {
namespace {

constexpr uint8_t HEADER_MAGIC[] = {0xfd, '7', 'z', 'X', 'Z', 0x00};
constexpr uint8_t FOOTER_MAGIC[] = {'Y', 'Z'};

// The Stream Flags are a zero byte and the Check ID.
enum : uint32_t { FLAGS_RESERVED, FLAGS_CHECK, FLAGS_BYTES };

// Offsets of the fields.
constexpr uint32_t HEADER_FLAGS = sizeof HEADER_MAGIC;
constexpr uint32_t HEADER_CRC = HEADER_FLAGS + FLAGS_BYTES;
constexpr uint32_t FOOTER_CRC = 0;
constexpr uint32_t FOOTER_BACKWARD_SIZE = FOOTER_CRC + CRC32_BYTES;
constexpr uint32_t FOOTER_FLAGS = FOOTER_BACKWARD_SIZE + sizeof(uint32_t);
constexpr uint32_t FOOTER_END = FOOTER_FLAGS + FLAGS_BYTES;  // the magic follows

static_assert(HEADER_CRC + CRC32_BYTES == STREAM_FRAME_BYTES);
static_assert(FOOTER_END + sizeof FOOTER_MAGIC == STREAM_FRAME_BYTES);

}  // namespace

result read_stream_header(stream_decoder_state& state, decode_io& io) {
  if (!gather_header_bytes(state, io)) return RESULT_NEED_MORE;

  const uint8_t* flags = state.hbuf + HEADER_FLAGS;
  // The order decides the error: foreign data is not XZ, and flags count as unsupported only once
  // their CRC32 has matched.
  if (memcmp(state.hbuf, HEADER_MAGIC, sizeof HEADER_MAGIC) != 0) return RESULT_NOT_XZ;
  if (!crc_matches(flags, FLAGS_BYTES, state.hbuf + HEADER_CRC)) return RESULT_CORRUPT_DATA;

  const check_id check{flags[FLAGS_CHECK]};
  if (flags[FLAGS_RESERVED] != 0 || check > check_id::crc32) return RESULT_UNSUPPORTED_OPTIONS;
  state.check_kind = check;
  return enter_stage(state, stream_stage::block_start);
}

result read_stream_footer(stream_decoder_state& state, decode_io& io) {
  state.hbuf_size = STREAM_FRAME_BYTES;
  if (!gather_header_bytes(state, io)) return RESULT_NEED_MORE;

  const uint8_t* backward_size = state.hbuf + FOOTER_BACKWARD_SIZE;
  const uint8_t* flags = state.hbuf + FOOTER_FLAGS;
  // The stored size covers the Index with its CRC32, in units of four bytes, less one. idx_size
  // omits that CRC32, which cancels the one: 8 counted bytes are 12 in all, stored as 12 / 4 - 1 =
  // 2 = 8 / 4.
  const bool valid =
      memcmp(state.hbuf + FOOTER_END, FOOTER_MAGIC, sizeof FOOTER_MAGIC) == 0 &&
      crc_matches(backward_size, FOOTER_END - FOOTER_BACKWARD_SIZE, state.hbuf + FOOTER_CRC) &&
      read_le32(backward_size) == state.idx_size / STREAM_ALIGNMENT && flags[FLAGS_RESERVED] == 0 &&
      check_id{flags[FLAGS_CHECK]} == state.check_kind;
  return valid ? RESULT_END_OF_STREAM : RESULT_CORRUPT_DATA;
}

}  // namespace xz
