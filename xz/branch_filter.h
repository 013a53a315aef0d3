// The ARM branch filter. The encoder made the target of every BL instruction absolute, which
// compresses better; this stage runs LZMA2 and makes the targets in its output relative again.
#pragma once

#include "xz/decode_io.h"

namespace xz {

struct lzma2_decoder_state;

constexpr uint8_t ARM_FILTER_ID = 0x07;

struct branch_filter_state {
  uint32_t filter_id;
  result last_result;   // of LZMA2
  bool one_shot;        // the block's whole output lies in one buffer
  uint32_t stream_pos;  // offset in the block of the next byte to convert

  // The caller's output, while LZMA2 decodes into `hold`.
  uint8_t* saved_output;
  uint32_t saved_output_pos;
  uint32_t saved_output_size;

  // Only the buffered modes hold bytes back: first converted ones that wait for output room, then
  // the start of an instruction whose end has not been decoded.
  uint32_t hold_filtered;
  uint32_t hold_size;
  uint8_t hold[16];
};

// Returns a record from the boot heap, or null.
[[nodiscard]] branch_filter_state* branch_filter_alloc(bool single_call);

// Prepares for a new block. Returns RESULT_OK, or RESULT_UNSUPPORTED_OPTIONS for another filter.
result branch_filter_select(branch_filter_state& state, uint8_t filter_id);

// Like lzma2_decode_chunks, with the output converted.
result branch_filter_run(branch_filter_state& state, lzma2_decoder_state& lzma2, decode_io& io);

// Converts the whole instructions of the buffer in place, and returns how many bytes they take.
uint32_t arm_branch_convert(const branch_filter_state& state, uint8_t* buffer, uint32_t length);

// Moves converted bytes from `hold` to the output.
void branch_filter_drain(branch_filter_state& state, decode_io& io);

}  // namespace xz
