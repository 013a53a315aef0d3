/*
 * Decodes a whole .xz stream held in memory with a single decoder call and reports failure as a
 * message. The CRC table is built first, then the decoder state is created, run and released, and
 * only then is the outcome turned into a return value or a callback.
 */
#include "xz/decompress.h"

#include "xz/crc32.h"
#include "xz/stream_decoder.h"

namespace xz {
namespace {

result decode_in_one_call(decode_io io) {
  stream_decoder_state* state = stream_decoder_create(MODE_SINGLE_CALL, 0);
  if (state == nullptr) return RESULT_OUT_OF_MEMORY;

  const result outcome = xz_stream_decode(*state, io);
  stream_decoder_release(state);
  return outcome;
}

const char* failure_message(result failure) {
  switch (failure) {
    case RESULT_OUT_OF_MEMORY: return "XZ decompressor ran out of memory";
    case RESULT_NOT_XZ: return "Input is not in the XZ format (wrong magic bytes)";
    case RESULT_UNSUPPORTED_OPTIONS:
      return "Input was encoded with settings that are not supported by this XZ decoder";
    case RESULT_CORRUPT_DATA:
    case RESULT_STALLED: return "XZ-compressed data is corrupt";
    // Also takes results that are no error by themselves, such as RESULT_NEED_MORE.
    default: return "Bug in the XZ decompressor";
  }
}

}  // namespace

int32_t xz_decompress_to_buffer(const uint8_t* input, uint32_t input_size, uint8_t* output,
                                uint32_t output_size, error_routine error_callback) {
  crc32_build_table();
  const result outcome = decode_in_one_call({input, 0, input_size, output, 0, output_size});
  if (outcome == RESULT_END_OF_STREAM) return 0;

  error_callback(failure_message(outcome));
  return -1;
}

}  // namespace xz
