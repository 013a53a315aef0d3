/*
 * Drives the decoding of a stream as a state machine: the stage in the state selects a routine,
 * which works on the input and output until it enters another stage, has to wait, fails or ends
 * the stream. Around that loop, single-call mode demands the whole stream at once, while the
 * buffered modes keep the state between calls and watch for calls without progress. Creation ends
 * with a reset, so a new decoder is ready for a Stream Header.
 */
#include "xz/stream_decoder.h"

#include "xz/branch_filter.h"
#include "xz/heap.h"
#include "xz/lzma2_decoder.h"
#include "xz/stream_block.h"
#include "xz/stream_frame.h"
#include "xz/stream_index.h"

namespace xz {
namespace {

result choose_block_or_index(stream_decoder_state& state, decode_io& io) {
  if (input_left(io) == 0) return RESULT_NEED_MORE;

  // Only a look: the byte stays in the input, because begin_block relies on reading it again as
  // part of the header.
  const uint8_t first_byte = io.input[io.input_pos];
  return first_byte == INDEX_INDICATOR ? begin_index(state, io) : begin_block(state, first_byte);
}

result advance(stream_decoder_state& state, decode_io& io) {
  switch (state.stage) {
    case stream_stage::stream_header: return read_stream_header(state, io);
    case stream_stage::block_start: return choose_block_or_index(state, io);
    case stream_stage::block_header: return read_block_header(state, io);
    case stream_stage::block_data: return read_block_data(state, io);
    case stream_stage::block_padding: return read_block_padding(state, io);
    case stream_stage::block_check: return read_block_check(state, io);
    case stream_stage::index_records: return read_index_records(state, io);
    case stream_stage::index_padding: return read_index_padding(state, io);
    case stream_stage::index_crc: return read_index_crc(state, io);
    case stream_stage::stream_footer: return read_stream_footer(state, io);
  }
  // A stage without a case above is undefined behaviour, so a new stage needs its case here.
  __builtin_unreachable();
}

// Runs until a stage fails, ends the stream or has to wait. RESULT_OK and RESULT_NEED_MORE are one
// code, so only the stage tells a routine that is done from one that waits: see enter_stage.
result run_stages(stream_decoder_state& state, decode_io& io) {
  state.input_mark = io.input_pos;
  while (true) {
    const stream_stage stage = state.stage;
    const result outcome = advance(state, io);
    if (outcome != RESULT_OK) return outcome;

    const bool waits = state.stage == stage;
    if (waits) return RESULT_NEED_MORE;
  }
}

result decode_whole_stream(stream_decoder_state& state, decode_io& io) {
  const decode_io at_start = io;
  // Nothing carries over between calls in this mode, even after a failure.
  stream_decoder_reset(state);

  result outcome = run_stages(state, io);
  if (outcome == RESULT_NEED_MORE) {
    // With the input used up the stream is cut short; with some left, the decoder is stuck for
    // another reason, such as a full output.
    outcome = input_left(io) == 0 ? RESULT_CORRUPT_DATA : RESULT_STALLED;
  }
  // Restores the positions only; bytes already written to the output stay there.
  if (outcome != RESULT_END_OF_STREAM) io = at_start;
  return outcome;
}

result decode_piece(stream_decoder_state& state, decode_io& io) {
  const decode_io at_start = io;
  const result outcome = run_stages(state, io);

  const bool moved = io.input_pos != at_start.input_pos || io.output_pos != at_start.output_pos;
  const bool stalled = outcome == RESULT_NEED_MORE && !moved;
  // The first idle call still returns RESULT_NEED_MORE, the second in a row RESULT_STALLED. The
  // flag then stays set, so further idle calls stall too, until one moves a position.
  if (stalled && state.stalled_once) return RESULT_STALLED;
  state.stalled_once = stalled;
  return outcome;
}

}  // namespace

stream_decoder_state* stream_decoder_create(decode_mode mode, uint32_t dict_max) {
  auto* state = heap_alloc_record<stream_decoder_state>();
  if (state == nullptr) return nullptr;
  state->mode = mode;

  state->branch_state = branch_filter_alloc(mode == MODE_SINGLE_CALL);
  if (state->branch_state != nullptr) {
    state->lzma2_state = lzma2_state_alloc(mode, dict_max);
    if (state->lzma2_state != nullptr) {
      stream_decoder_reset(*state);
      return state;
    }
    // Undoes the allocations in reverse order; the state itself is released below, for both
    // failures.
    heap_release(state->branch_state);
  }
  heap_release(state);
  return nullptr;
}

void stream_decoder_release(stream_decoder_state* state) {
  if (state == nullptr) return;
  lzma2_state_release(state->lzma2_state);
  heap_release(state->branch_state);
  heap_release(state);
}

// Leaves the mode and the two sub-decoders alone, so one decoder can serve many streams without
// new allocations.
void stream_decoder_reset(stream_decoder_state& state) {
  state.stage = stream_stage::stream_header;
  // Shared by the multibyte integers and the stored CRCs: a value left by an aborted stream would
  // make the next field start in its middle.
  state.bit_pos = 0;
  state.crc = 0;
  state.stalled_once = false;
  state.blk_compressed = 0;
  state.blk_uncompressed = 0;
  state.blk_count = 0;
  state.blk_hash = {};
  state.idx_stage = index_item::record_count;
  state.idx_size = 0;
  state.idx_count = 0;
  state.idx_hash = {};
  state.hbuf_pos = 0;
  state.hbuf_size = STREAM_FRAME_BYTES;
}

result xz_stream_decode(stream_decoder_state& state, decode_io& io) {
  return state.mode == MODE_SINGLE_CALL ? decode_whole_stream(state, io) : decode_piece(state, io);
}

}  // namespace xz
