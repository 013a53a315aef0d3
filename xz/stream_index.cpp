/*
 * Parses the Index as it arrives and compares it with the blocks already decoded, keeping only
 * running totals of the records. Bytes before the stored CRC32 go through count_index_bytes, which
 * maintains the crc checked in the last stage and the idx_size used for padding and by the footer.
 */
#include "xz/stream_index.h"

#include "xz/crc32.h"
#include "xz/stream_fields.h"

namespace xz {
namespace {

// Adds the input read since the mark to the size and the CRC32 of the Index.
void count_index_bytes(stream_decoder_state& state, const decode_io& io) {
  const uint32_t count = io.input_pos - state.input_mark;
  state.idx_size += count;
  state.crc = crc32_accumulate(io.input + state.input_mark, count, state.crc);
  state.input_mark = io.input_pos;
}

// Takes `value` as the next item. False if the Index cannot be that of the blocks.
bool take_index_item(stream_decoder_state& state) {
  switch (state.idx_stage) {
    case index_item::record_count:
      state.idx_count = state.value;
      state.idx_stage = index_item::unpadded_size;
      return state.idx_count == state.blk_count;
    case index_item::unpadded_size:
      state.idx_hash.unpadded += state.value;
      state.idx_stage = index_item::uncompressed_size;
      return true;
    case index_item::uncompressed_size:
      state.idx_hash.uncompressed += state.value;
      chain_size_hash(state.idx_hash);
      --state.idx_count;
      state.idx_stage = index_item::unpadded_size;
      return true;
  }
  __builtin_unreachable();
}

}  // namespace

result begin_index(stream_decoder_state& state, decode_io& io) {
  // The mark stays on the indicator while the position passes it, so the first count includes that
  // byte.
  state.input_mark = io.input_pos++;
  return enter_stage(state, stream_stage::index_records);
}

result read_index_records(stream_decoder_state& state, decode_io& io) {
  // Two blocks take five integers: the count, then two sizes each. With no blocks the count alone
  // ends the loop.
  do {
    const result outcome = decode_multibyte_int(state, io.input, io.input_pos, io.input_size);
    // Comes before the outcome is tested, since the bytes of an unfinished integer have been
    // consumed too.
    count_index_bytes(state, io);
    if (outcome != FIELD_COMPLETE) return outcome;
    if (!take_index_item(state)) return RESULT_CORRUPT_DATA;
  } while (state.idx_count != 0);
  return enter_stage(state, stream_stage::index_padding);
}

result read_index_padding(stream_decoder_state& state, decode_io& io) {
  // Without blocks, the indicator and the count make 2 bytes, so two zero bytes follow.
  while (state.idx_size % STREAM_ALIGNMENT != 0) {
    if (input_left(io) == 0) return RESULT_NEED_MORE;
    if (take_byte(io) != 0) return RESULT_CORRUPT_DATA;
    count_index_bytes(state, io);
  }
  if (state.blk_hash != state.idx_hash) return RESULT_CORRUPT_DATA;
  return enter_stage(state, stream_stage::index_crc);
}

result read_index_crc(stream_decoder_state& state, decode_io& io) {
  return read_stored_crc(state, io, stream_stage::stream_footer);
}

}  // namespace xz
