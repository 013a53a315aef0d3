/*
 * Reads the fields from which the stages are built, and computes their checksums. An integer or a
 * stored CRC may be split between calls: bit_pos holds how far it has come, and must be 0 when a
 * new one starts. Headers are instead collected in hbuf until complete.
 */
#include "xz/stream_fields.h"

#include <string.h>

#include <algorithm>

#include "lib/byte_order.h"
#include "xz/crc32.h"

namespace xz {

// A multibyte integer comes in up to nine groups of seven bits, the lowest first.
constexpr uint32_t GROUP_BITS = 7;
constexpr uint32_t MORE_GROUPS = 1 << GROUP_BITS;
constexpr uint32_t INTEGER_MAX_BITS = 9 * GROUP_BITS;

result decode_multibyte_int(stream_decoder_state& state, const uint8_t* buffer, uint32_t& position,
                            uint32_t size) {
  if (state.bit_pos == 0) state.value = 0;

  while (position < size) {
    const uint8_t byte = buffer[position++];
    // The bytes 0xAC 0x02 give 0x2C, then 2 << 7: 44 + 256 = 300.
    state.value |= uint64_t{byte & ~MORE_GROUPS} << state.bit_pos;

    if ((byte & MORE_GROUPS) == 0) {
      if (byte == 0 && state.bit_pos != 0) return RESULT_CORRUPT_DATA;  // not the shortest form
      state.bit_pos = 0;
      return FIELD_COMPLETE;
    }
    state.bit_pos += GROUP_BITS;
    // The ninth byte still announced another one.
    if (state.bit_pos == INTEGER_MAX_BITS) return RESULT_CORRUPT_DATA;
  }
  return RESULT_NEED_MORE;
}

bool gather_header_bytes(stream_decoder_state& state, decode_io& io) {
  const uint32_t count = std::min(input_left(io), state.hbuf_size - state.hbuf_pos);
  memcpy(state.hbuf + state.hbuf_pos, io.input + io.input_pos, count);
  io.input_pos += count;
  state.hbuf_pos += count;
  if (state.hbuf_pos != state.hbuf_size) return false;

  // Rewound so that parsing can start at the first byte.
  state.hbuf_pos = 0;
  return true;
}

result read_stored_crc(stream_decoder_state& state, decode_io& io, stream_stage next) {
  for (; state.bit_pos < 32; state.bit_pos += 8) {
    if (input_left(io) == 0) return RESULT_NEED_MORE;
    // The lowest byte is stored first, and each is compared as it arrives.
    if (take_byte(io) != static_cast<uint8_t>(state.crc >> state.bit_pos)) {
      return RESULT_CORRUPT_DATA;
    }
  }
  state.crc = 0;
  state.bit_pos = 0;
  return enter_stage(state, next);
}

bool crc_matches(const uint8_t* bytes, uint32_t length, const uint8_t* stored) {
  return crc32_accumulate(bytes, length, 0) == read_le32(stored);
}

void chain_size_hash(size_hash& hash) {
  // The hashed record includes the previous crc, so the result depends on all earlier sizes and
  // their order.
  hash.crc = crc32_accumulate(&hash, sizeof hash, hash.crc);
}

}  // namespace xz
