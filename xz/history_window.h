// The bytes decoded so far, from which matches are copied. In MODE_SINGLE_CALL the window is the
// output itself; in the buffered modes it is a ring that is flushed to the output.
#pragma once

#include <algorithm>
#include <cstdint>

#include "lib/optimizer.h"

namespace xz {

struct history_window {
  uint8_t* win_buf;
  uint32_t win_flushed;  // the bytes below this have been handed to the output
  uint32_t win_pos;      // where the next byte goes
  uint32_t win_valid;    // the highest win_pos since the dictionary reset, as of the last flush
  uint32_t win_limit;    // where the symbol decoder stops
  uint32_t win_end;
};

// As everywhere in LZMA, a `distance` of 0 means the byte written last.
EXPANDED bool history_holds(const history_window& window, uint32_t distance) {
  if (distance < window.win_pos) [[likely]] {
    return true;
  }
  return distance < window.win_valid;
}

EXPANDED uint32_t history_position(const history_window& window, uint32_t distance) {
  uint32_t position = window.win_pos - distance - 1;
  if (distance >= window.win_pos) [[unlikely]] {
    position += window.win_end;
  }
  return position;
}

EXPANDED uint8_t history_byte(const history_window& window, uint32_t distance) {
  return window.win_buf[history_position(window, distance)];
}

// Copies as much of a match as fits below win_limit, which must be at least one byte, and lowers
// `pending_length` by that. It goes byte by byte because a match may overlap its own output.
EXPANDED void history_copy_match(history_window& window, uint32_t& pending_length,
                                 uint32_t distance) {
  const uint32_t count = std::min(window.win_limit - window.win_pos, pending_length);
  pending_length -= count;

  uint8_t* to = window.win_buf + window.win_pos;
  const uint8_t* const end = to + count;
  if (distance < window.win_pos) [[likely]] {
    const uint8_t* from = to - distance - 1;
    do {
      *to++ = *from++;
    } while (to != end);
  } else {
    uint32_t source = history_position(window, distance);
    do {
      *to++ = window.win_buf[source++];
      if (source == window.win_end) source = 0;
    } while (to != end);
  }
  window.win_pos += count;
}

}  // namespace xz
