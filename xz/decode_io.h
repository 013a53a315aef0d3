// What every layer of the decoder shares: the buffers of one call, the modes and the results.
#pragma once

#include <cstdint>

namespace xz {

// A layer reads from `input_pos` and writes from `output_pos`, advances both, and stays below the
// two sizes.
struct decode_io {
  const uint8_t* input;
  uint32_t input_pos;
  uint32_t input_size;
  uint8_t* output;
  uint32_t output_pos;
  uint32_t output_size;
};

inline uint32_t input_left(const decode_io& io) {
  return io.input_size - io.input_pos;
}

inline uint32_t output_room(const decode_io& io) {
  return io.output_size - io.output_pos;
}

// The caller has seen that input is left.
inline uint8_t take_byte(decode_io& io) {
  return io.input[io.input_pos++];
}

enum class decode_mode : uint32_t {
  MODE_SINGLE_CALL,          // one call for the whole stream; the output is the history window
  MODE_FIXED_DICTIONARY,     // many calls; the dictionary is allocated with the decoder
  MODE_GROWABLE_DICTIONARY,  // many calls; the dictionary is allocated when a block needs it
};
using enum decode_mode;

enum class result : uint32_t {
  RESULT_NEED_MORE,            // more input or more output room
  RESULT_END_OF_STREAM,        // from the layers below the container: the end of the block
  RESULT_CHECK_NOT_SUPPORTED,  // reserved: an unknown check is an unsupported option
  RESULT_OUT_OF_MEMORY,
  RESULT_DICTIONARY_TOO_LARGE,
  RESULT_NOT_XZ,
  RESULT_UNSUPPORTED_OPTIONS,
  RESULT_CORRUPT_DATA,
  RESULT_STALLED,  // no progress is possible
};
using enum result;

// A step that went well has not ended the stream either.
constexpr result RESULT_OK = RESULT_NEED_MORE;

}  // namespace xz
