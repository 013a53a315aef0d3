/*
 * Runs LZMA2 for one block and turns the absolute ARM branch targets in its output back into
 * relative ones. A run first drains converted bytes left in `hold`, then decodes into the output
 * itself, and turns to `hold` when the remaining room is too small for that. The record carries
 * stream_pos, the held bytes and LZMA2's last result from run to run, so branch_filter_select has
 * to set it up before each block's first run.
 */
#include "xz/branch_filter.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "lib/alignment.h"
#include "xz/heap.h"
#include "xz/lzma2_decoder.h"

namespace xz {
namespace {

constexpr uint32_t INSTRUCTION_BYTES = 4;
constexpr uint32_t OPCODE_BYTE = 3;  // the three bytes below it are the target, in instructions
constexpr uint8_t BL_ALWAYS = 0xeb;
constexpr uint32_t PC_AHEAD_BYTES = 8;

// The subtraction works modulo 2^24, as only three bytes are stored back. At position 256 the base
// is (256 + 8) / 4 = 66, so a target of 70 becomes 4 and one of 60 becomes 0xfffffa, a branch
// backwards.
void make_target_relative(uint8_t* instruction, uint32_t position) {
  uint32_t target = instruction[0] | uint32_t{instruction[1]} << 8 | uint32_t{instruction[2]} << 16;
  target -= (position + PC_AHEAD_BYTES) / INSTRUCTION_BYTES;
  instruction[0] = static_cast<uint8_t>(target);
  instruction[1] = static_cast<uint8_t>(target >> 8);
  instruction[2] = static_cast<uint8_t>(target >> 16);
}

uint32_t convert_and_advance(branch_filter_state& state, uint8_t* buffer, uint32_t length) {
  const uint32_t converted = arm_branch_convert(state, buffer, length);
  state.stream_pos += converted;
  return converted;
}

bool failed(result outcome) {
  return outcome != RESULT_NEED_MORE && outcome != RESULT_END_OF_STREAM;
}

// Decodes straight into the output, behind the bytes held so far. True if the run is over.
bool decode_into_output(branch_filter_state& state, lzma2_decoder_state& lzma2, decode_io& io) {
  // Held bytes are the start of an instruction, so conversion has to begin at them and not at the
  // first new byte.
  const uint32_t start = io.output_pos;
  memcpy(io.output + start, state.hold, state.hold_size);
  io.output_pos += state.hold_size;

  state.last_result = lzma2_decode_chunks(lzma2, io);
  const bool ended = state.last_result == RESULT_END_OF_STREAM;
  // In one shot the output is also LZMA2's history, which must stay as it is until the end.
  if (failed(state.last_result) || (state.one_shot && !ended)) return true;

  const uint32_t end = start + convert_and_advance(state, io.output + start, io.output_pos - start);
  if (ended) return true;

  // Taken before output_pos moves back: room that LZMA2 left unused means it ran out of input,
  // while the room the tail gives up below does not.
  const bool wants_input = output_room(io) != 0;
  state.hold_size = io.output_pos - end;
  memcpy(state.hold, io.output + end, state.hold_size);
  io.output_pos = end;
  return wants_input;
}

// For an output whose room is too small to complete an instruction in.
void decode_into_hold(branch_filter_state& state, lzma2_decoder_state& lzma2, decode_io& io) {
  // The position starts at hold_size, so new bytes land behind the held ones and can complete
  // their instruction.
  state.saved_output = std::exchange(io.output, state.hold);
  state.saved_output_pos = std::exchange(io.output_pos, state.hold_size);
  state.saved_output_size = std::exchange(io.output_size, sizeof state.hold);

  state.last_result = lzma2_decode_chunks(lzma2, io);

  io.output = state.saved_output;
  state.hold_size = std::exchange(io.output_pos, state.saved_output_pos);
  io.output_size = state.saved_output_size;
}

}  // namespace

branch_filter_state* branch_filter_alloc(bool single_call) {
  auto* state = heap_alloc_record<branch_filter_state>();
  if (state != nullptr) state->one_shot = single_call;
  return state;
}

result branch_filter_select(branch_filter_state& state, uint8_t filter_id) {
  if (filter_id != ARM_FILTER_ID) return RESULT_UNSUPPORTED_OPTIONS;

  state.filter_id = filter_id;
  state.last_result = RESULT_NEED_MORE;
  state.stream_pos = 0;
  state.hold_filtered = 0;
  state.hold_size = 0;
  return RESULT_OK;
}

result branch_filter_run(branch_filter_state& state, lzma2_decoder_state& lzma2, decode_io& io) {
  if (state.hold_filtered != 0) {
    branch_filter_drain(state, io);
    if (state.hold_filtered != 0) return RESULT_NEED_MORE;
    if (state.last_result == RESULT_END_OF_STREAM) return RESULT_END_OF_STREAM;
  }

  // The strict comparison leaves LZMA2 at least one byte of room behind the held ones. With
  // nothing held the decoder runs even at zero room, since chunk headers need none.
  const bool output_takes_held_bytes = state.hold_size == 0 || state.hold_size < output_room(io);
  if (output_takes_held_bytes && decode_into_output(state, lzma2, io)) return state.last_result;
  if (output_room(io) == 0) return state.last_result;

  decode_into_hold(state, lzma2, io);
  if (failed(state.last_result)) return state.last_result;

  state.hold_filtered = convert_and_advance(state, state.hold, state.hold_size);
  // The bytes behind a block's last whole instruction pass as they are.
  if (state.last_result == RESULT_END_OF_STREAM) state.hold_filtered = state.hold_size;

  branch_filter_drain(state, io);
  return state.hold_filtered != 0 ? RESULT_NEED_MORE : state.last_result;
}

uint32_t arm_branch_convert(const branch_filter_state& state, uint8_t* buffer, uint32_t length) {
  const uint32_t whole = align_down(length, INSTRUCTION_BYTES);
  const uint32_t position = state.stream_pos;
  for (uint32_t offset = 0; offset != whole; offset += INSTRUCTION_BYTES) {
    if (buffer[offset + OPCODE_BYTE] == BL_ALWAYS) [[unlikely]] {
      make_target_relative(buffer + offset, position + offset);
    }
  }
  return whole;
}

// Say 14 bytes are held, 12 of them converted, and there is room for 5: 9 stay, 7 of them
// converted, at the front of `hold`.
void branch_filter_drain(branch_filter_state& state, decode_io& io) {
  const uint32_t count = std::min(output_room(io), state.hold_filtered);
  memcpy(io.output + io.output_pos, state.hold, count);
  io.output_pos += count;
  state.hold_size -= count;
  state.hold_filtered -= count;
  memmove(state.hold, state.hold + count, state.hold_size);
}

}  // namespace xz
