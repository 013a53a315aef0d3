/*
 * Keeps decoded bytes where later matches can find them. In single-call mode the caller's output
 * is itself the window, so a flush only advances counters. In the other modes the window is a heap
 * buffer used as a ring, and a flush copies its new bytes out. A block first gets a buffer large
 * enough, then a reset empties the window, and after that room and flush alternate around the
 * decoding.
 */
#include "xz/lzma2_window.h"

#include <string.h>

#include "xz/heap.h"

namespace xz {
namespace {

bool allocate_dictionary(lzma2_decoder_state& state, uint32_t size) {
  state.window.win_buf = static_cast<uint8_t*>(heap_alloc(size));
  state.dict_allocated = state.window.win_buf != nullptr ? size : 0;
  return state.window.win_buf != nullptr;
}

}  // namespace

bool window_create(lzma2_decoder_state& state) {
  state.window.win_buf = nullptr;
  state.dict_allocated = 0;
  return state.mode != MODE_FIXED_DICTIONARY || allocate_dictionary(state, state.dict_max);
}

void window_release(lzma2_decoder_state& state) {
  // In single-call mode win_buf points into the caller's output, which is not the heap's to take
  // back.
  if (state.mode != MODE_SINGLE_CALL && state.window.win_buf != nullptr) {
    heap_release(state.window.win_buf);
  }
}

result window_begin_block(lzma2_decoder_state& state) {
  if (state.mode == MODE_SINGLE_CALL) return RESULT_OK;
  if (state.dict_size > state.dict_max) return RESULT_DICTIONARY_TOO_LARGE;

  state.window.win_end = state.dict_size;
  if (state.dict_size <= state.dict_allocated) return RESULT_OK;

  window_release(state);
  // On failure win_buf is null and dict_allocated 0, so a later release does nothing.
  return allocate_dictionary(state, state.dict_size) ? RESULT_OK : RESULT_OUT_OF_MEMORY;
}

void window_reset(lzma2_decoder_state& state, const decode_io& io) {
  history_window& window = state.window;
  if (state.mode == MODE_SINGLE_CALL) {
    window.win_buf = io.output + io.output_pos;
    window.win_end = output_room(io);
  }
  window.win_flushed = 0;
  window.win_pos = 0;
  window.win_valid = 0;
  window.win_limit = 0;
}

uint32_t window_room(const lzma2_decoder_state& state, const decode_io& io) {
  return std::min(state.window.win_end - state.window.win_pos, output_room(io));
}

uint32_t window_flush(lzma2_decoder_state& state, decode_io& io) {
  history_window& window = state.window;
  const uint32_t count = window.win_pos - window.win_flushed;
  // Must come before the wrap below, which would lose how far the ring has been filled.
  window.win_valid = std::max(window.win_valid, window.win_pos);

  if (state.mode != MODE_SINGLE_CALL) {
    memcpy(io.output + io.output_pos, window.win_buf + window.win_flushed, count);
    if (window.win_pos == window.win_end) window.win_pos = 0;
  }
  window.win_flushed = window.win_pos;
  io.output_pos += count;
  return count;
}

}  // namespace xz
