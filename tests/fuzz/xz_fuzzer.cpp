// Any bytes at all, in all three modes, which must agree. The input is two piece sizes and a
// stream.
#include <algorithm>
#include <cstdlib>

#include "tests/support/xz_rig.h"

namespace {

constexpr size_t ROOM = 20'000;
constexpr size_t FIRST_BLOCK = 12;

// Without this, hardly any change to a Block Header would get past its CRC32.
void mend_block_header(bytes& stream) {
  if (stream.size() <= FIRST_BLOCK || stream[FIRST_BLOCK] == 0) return;
  const size_t size = stream[FIRST_BLOCK] * size_t{4};
  if (stream.size() < FIRST_BLOCK + size + 4) return;
  std::ranges::copy(le(reference_crc32(slice(stream, FIRST_BLOCK, size))),
                    &stream[FIRST_BLOCK + size]);
}

bool agree(const entry_outcome& whole, const piece_outcome& pieces) {
  if (pieces.result == xz::RESULT_DICTIONARY_TOO_LARGE ||
      pieces.result == xz::RESULT_OUT_OF_MEMORY) {
    return true;  // limits that a single call does not have
  }
  if (pieces.result != xz::RESULT_END_OF_STREAM || pieces.output.size() > ROOM) {
    return !whole.message.empty();
  }
  return whole.message.empty() && slice(whole.output, 0, pieces.output.size()) == pieces.output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  bytes stream(data + 2, data + size);
  mend_block_header(stream);

  const entry_outcome whole = decode_whole(stream, ROOM);
  if (whole.message.starts_with("Bug")) std::abort();

  for (const auto mode : {xz::MODE_FIXED_DICTIONARY, xz::MODE_GROWABLE_DICTIONARY}) {
    const piece_plan plan = {mode, data[0] + 1U, data[1] + 1U, 8192, 8192, ROOM};
    if (!agree(whole, decode_in_pieces(stream, plan))) std::abort();
  }
  return 0;
}
