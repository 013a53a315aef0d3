/*
 * Walks through a block's chunks as a state machine that can stop between input bytes and resume
 * in a later call. lzma2_decode_chunks repeats advance while can_advance finds the input or room
 * that the current chunk_stage needs, and a finished stage names its successor through expect. The
 * header stages fill unpacked_left and packed_left, and the data stages count them down until the
 * next control byte is due. lzma2_begin_block must come before the first chunk of each block.
 */
#include "xz/lzma2_decoder.h"

#include <string.h>

#include "xz/heap.h"
#include "xz/lzma2_input.h"
#include "xz/lzma2_window.h"
#include "xz/lzma_decoder.h"

namespace xz {
namespace {

constexpr uint32_t DICTIONARY_PROPERTY_MAX = 39;  // 3 GiB
constexpr uint32_t DICTIONARY_MIN_SHIFT = 11;

// A chunk's control byte. Each kind of LZMA chunk resets all that the one before it does, and keeps
// the top of its unpacked size in the low bits.
constexpr uint8_t END_OF_DATA = 0x00;
constexpr uint8_t STORED_NEW_DICTIONARY = 0x01;
constexpr uint8_t STORED = 0x02;
constexpr uint8_t LZMA = 0x80;
constexpr uint8_t LZMA_NEW_STATE = 0xa0;
constexpr uint8_t LZMA_NEW_PROPERTIES = 0xc0;
constexpr uint8_t LZMA_NEW_DICTIONARY = 0xe0;
constexpr uint32_t UNPACKED_SIZE_TOP = 0x1f;

// The properties byte is (pb * LP_VALUES + lp) * LC_VALUES + lc.
constexpr uint32_t LC_VALUES = 9;
constexpr uint32_t LP_VALUES = 5;
constexpr uint32_t PB_VALUES = 5;

constexpr uint32_t RANGE_CODER_START_BYTES = 5;

result expect(lzma2_decoder_state& state, chunk_part next) {
  state.chunk_stage = next;
  return RESULT_OK;
}

void arm_range_decoder(lzma2_decoder_state& state) {
  state.rc_range = UINT32_MAX;
  state.rc_code = 0;
  state.rc_init_left = RANGE_CODER_START_BYTES;
}

result begin_lzma_chunk(lzma2_decoder_state& state, uint8_t control) {
  // Bits 16 to 20 of the size: control 0xe1 followed by 0x00 and 0x0f gives 65536 + 0 + 16 = 65552
  // bytes.
  state.unpacked_left = (control & UNPACKED_SIZE_TOP) << 16;
  if (control >= LZMA_NEW_PROPERTIES) {
    state.props_pending = false;
    state.chunk_next_stage = chunk_part::properties;
  } else {
    // No properties have come since the dictionary reset, so lc and the two masks do not belong to
    // this data.
    if (state.props_pending) return RESULT_CORRUPT_DATA;
    if (control >= LZMA_NEW_STATE) lzma_reset_state(state);
    state.chunk_next_stage = chunk_part::range_coder_start;
  }
  arm_range_decoder(state);
  return expect(state, chunk_part::unpacked_size_high);
}

result read_control_byte(lzma2_decoder_state& state, decode_io& io) {
  const uint8_t control = take_byte(io);
  if (control == END_OF_DATA) return RESULT_END_OF_STREAM;

  if (control == STORED_NEW_DICTIONARY || control >= LZMA_NEW_DICTIONARY) {
    state.dict_reset_pending = false;
    // For a control byte of 0xe0 or more begin_lzma_chunk clears this again; after a stored chunk
    // it stays set, and the next LZMA chunk needs 0xc0 or more.
    state.props_pending = true;
    window_reset(state, io);
  }
  if (state.dict_reset_pending) return RESULT_CORRUPT_DATA;
  if (control >= LZMA) return begin_lzma_chunk(state, control);
  if (control > STORED) return RESULT_CORRUPT_DATA;

  // A stored chunk has only one size, so the two unpacked size stages are skipped.
  state.chunk_next_stage = chunk_part::stored_data;
  return expect(state, chunk_part::packed_size_high);
}

result read_properties(lzma2_decoder_state& state, decode_io& io) {
  // For example 0x5d is 93: lc is 93 % 9 = 3, lp is 10 % 5 = 0 and pb is 10 / 5 = 2, which makes
  // the masks 0 and 3.
  const uint32_t properties = take_byte(io);
  const uint32_t lc = properties % LC_VALUES;
  const uint32_t lp = properties / LC_VALUES % LP_VALUES;
  const uint32_t pb = properties / LC_VALUES / LP_VALUES;
  if (pb >= PB_VALUES || lc + lp > LITERAL_CODER_MAX_BITS) return RESULT_CORRUPT_DATA;

  state.lc = lc;
  state.lp_mask = (1U << lp) - 1;
  state.pb_mask = (1U << pb) - 1;
  lzma_reset_state(state);
  return expect(state, chunk_part::range_coder_start);
}

result start_range_decoder(lzma2_decoder_state& state, decode_io& io) {
  // Checked again for each of the five bytes, so packed_left is lowered in one go after the last;
  // lowered byte by byte, a valid size of 5 would fail on the second.
  if (state.packed_left < RANGE_CODER_START_BYTES) return RESULT_CORRUPT_DATA;

  state.rc_code = state.rc_code << 8 | take_byte(io);
  if (--state.rc_init_left != 0) return RESULT_OK;

  state.packed_left -= RANGE_CODER_START_BYTES;
  return expect(state, chunk_part::lzma_data);
}

result decode_lzma_data(lzma2_decoder_state& state, decode_io& io) {
  history_window& window = state.window;
  // No output may pass the chunk's end; a match that would cross it leaves pending_len above 0 and
  // fails the check below.
  window.win_limit = window.win_pos + std::min(window_room(state, io), state.unpacked_left);
  if (!lzma2_feed_symbol_decoder(state, io)) return RESULT_CORRUPT_DATA;

  state.unpacked_left -= window_flush(state, io);
  if (state.unpacked_left != 0) return RESULT_OK;

  const bool ends_cleanly = state.packed_left == 0 && state.pending_len == 0 && state.rc_code == 0;
  return ends_cleanly ? expect(state, chunk_part::control) : RESULT_CORRUPT_DATA;
}

result copy_stored_data(lzma2_decoder_state& state, decode_io& io) {
  history_window& window = state.window;
  const uint32_t count =
      std::min(window_room(state, io), std::min(state.packed_left, input_left(io)));
  memmove(window.win_buf + window.win_pos, io.input + io.input_pos, count);
  window.win_pos += count;
  io.input_pos += count;

  state.packed_left -= window_flush(state, io);
  return state.packed_left == 0 ? expect(state, chunk_part::control) : RESULT_OK;
}

// Both sizes are big-endian, and stored less one.
result advance(lzma2_decoder_state& state, decode_io& io) {
  switch (state.chunk_stage) {
    case chunk_part::control: return read_control_byte(state, io);
    case chunk_part::unpacked_size_high:
      state.unpacked_left += uint32_t{take_byte(io)} << 8;
      return expect(state, chunk_part::unpacked_size_low);
    case chunk_part::unpacked_size_low:
      state.unpacked_left += take_byte(io) + 1U;
      return expect(state, chunk_part::packed_size_high);
    case chunk_part::packed_size_high:
      state.packed_left = uint32_t{take_byte(io)} << 8;
      return expect(state, chunk_part::packed_size_low);
    case chunk_part::packed_size_low:
      // Adding 1 rules out a size of zero and may carry: 0xff and 0xff give 65280 + 255 + 1 =
      // 65536.
      state.packed_left += take_byte(io) + 1U;
      return expect(state, state.chunk_next_stage);
    case chunk_part::properties: return read_properties(state, io);
    case chunk_part::range_coder_start: return start_range_decoder(state, io);
    case chunk_part::lzma_data: return decode_lzma_data(state, io);
    case chunk_part::stored_data: return copy_stored_data(state, io);
  }
  __builtin_unreachable();
}

// A chunk's header needs no output room, and its end may be decoded from held bytes alone.
bool can_advance(const lzma2_decoder_state& state, const decode_io& io) {
  const bool has_input = input_left(io) != 0;
  switch (state.chunk_stage) {
    case chunk_part::lzma_data:
      // With packed_left at 0 this is true without any input, so output that only lacked room can
      // still come out.
      return output_room(io) != 0 && (has_input || state.hold_size >= state.packed_left);
    case chunk_part::stored_data: return output_room(io) != 0 && has_input;
    default: return has_input;
  }
}

}  // namespace

lzma2_decoder_state* lzma2_state_alloc(decode_mode mode, uint32_t dict_max) {
  auto* state = heap_alloc_record<lzma2_decoder_state>();
  if (state == nullptr) return nullptr;

  state->mode = mode;
  state->dict_max = dict_max;
  if (window_create(*state)) return state;

  heap_release(state);
  return nullptr;
}

void lzma2_state_release(lzma2_decoder_state* state) {
  window_release(*state);
  heap_release(state);
}

result lzma2_begin_block(lzma2_decoder_state& state, uint8_t property) {
  if (property > DICTIONARY_PROPERTY_MAX) return RESULT_UNSUPPORTED_OPTIONS;

  // Property 5 gives 3 << 13, which is 24 KiB; the highest, 39, gives 3 << 30 and still fits 32
  // bits, while 40 would not.
  state.dict_size = (2U + property % 2U) << (property / 2U + DICTIONARY_MIN_SHIFT);
  state.chunk_stage = chunk_part::control;
  state.dict_reset_pending = true;
  // Bytes held from a block that broke off do not belong to this one.
  state.hold_size = 0;
  return window_begin_block(state);
}

result lzma2_decode_chunks(lzma2_decoder_state& state, decode_io& io) {
  while (can_advance(state, io)) {
    const result outcome = advance(state, io);
    // RESULT_OK is the same value as RESULT_NEED_MORE, so a step leaves the loop only with the end
    // of the block or an error.
    if (outcome != RESULT_OK) return outcome;
  }
  return RESULT_NEED_MORE;
}

}  // namespace xz
