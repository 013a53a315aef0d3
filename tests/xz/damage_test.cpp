// A damaged stream must fail cleanly. The sanitizers watch the buffers, the rig the heap.
#include <gtest/gtest.h>

#include "tests/support/xz_rig.h"
#include "tests/xz/messages.h"
#include "xz/crc32.h"
#include "xz/lzma2_decoder.h"
#include "xz/stream_decoder.h"

namespace {

using namespace xz;

class Damage : public testing::Test {
 protected:
  // One compressed block and one stored block.
  const bytes content = join({code_like(600), noise(41)});
  const bytes stream = compress(content, "-T2 --block-size=600 --arm --lzma2=dict=4KiB");
};

TEST_F(Damage, CutAtEveryLength) {
  for (size_t length = 0; length < stream.size(); ++length) {
    SCOPED_TRACE(length);
    const bytes cut = slice(stream, 0, length);
    EXPECT_EQ(decode_whole(cut, content.size()).message, CORRUPT);
    EXPECT_EQ(decode_in_pieces(cut, {MODE_FIXED_DICTIONARY, 7, 5}).result, RESULT_STALLED);
  }
}

// The longest symbol is a long, far match whose every bit is the one that was not expected. It
// would take gigabytes to teach the model that, so its probabilities are set.
TEST_F(Damage, TheLongestSymbolCutAtEveryLength) {
  constexpr probability SURE_OF_0 = 2017;
  constexpr probability SURE_OF_1 = 31;
  // The top of the range that is left after a 1 and a 0, so that only ones follow.
  const uint32_t is_match = (0xffffffff >> 11) * SURE_OF_0;
  const uint32_t code = is_match + (~is_match >> 11) * SURE_OF_1 - 1;
  const bytes head = join({{0xe0, 0, 0, 0, 99, 0x5d, 0}, le(__builtin_bswap32(code))});

  for (uint32_t length = 1; length <= 21; ++length) {
    const test_heap heap(SINGLE_CALL_HEAP_BYTES);
    lzma2_decoder_state& state = *lzma2_state_alloc(MODE_SINGLE_CALL, 0);
    uint8_t output = 0;
    const auto feed = [&](const bytes& input) {
      decode_io io = {input.data(), 0, static_cast<uint32_t>(input.size()), &output, 0, 1};
      return lzma2_decode_chunks(state, io);
    };
    ASSERT_EQ(lzma2_begin_block(state, 0), RESULT_OK);
    ASSERT_EQ(feed(head), RESULT_NEED_MORE);

    std::fill_n(reinterpret_cast<probability*>(&state.probabilities), PROBABILITY_COUNT, SURE_OF_0);
    state.probabilities.rep_flag[0] = SURE_OF_1;
    EXPECT_EQ(feed(bytes(length, 0xff)), length < 21 ? RESULT_NEED_MORE : RESULT_CORRUPT_DATA);
  }
}

TEST_F(Damage, EveryByteInTurn) {
  for (size_t position = 0; position < stream.size(); ++position) {
    for (const int flip : {0x01, 0x80, 0xff}) {
      SCOPED_TRACE(testing::Message() << "byte " << position << " ^ " << flip);
      bytes damaged = stream;
      damaged[position] ^= static_cast<uint8_t>(flip);

      const entry_outcome whole = decode_whole(damaged, content.size());
      const piece_outcome pieces = decode_in_pieces(damaged, {MODE_GROWABLE_DICTIONARY, 7, 5});
      EXPECT_EQ(whole.message.empty(), pieces.result == RESULT_END_OF_STREAM);
      if (whole.message.empty()) {  // the range coder's first byte means nothing
        EXPECT_EQ(whole.output, content);
      } else {
        EXPECT_EQ(whole.message, position < 6 ? NOT_XZ : CORRUPT);
      }
    }
  }
}

TEST_F(Damage, MoreOutputThanRoom) {
  for (size_t room = 0; room < content.size(); ++room) {
    EXPECT_EQ(decode_whole(stream, room).message, CORRUPT) << room;
  }
}

TEST_F(Damage, ASingleCallMovesThePositionsOnlyOnSuccess) {
  const test_heap heap(SINGLE_CALL_HEAP_BYTES);
  crc32_build_table();
  stream_decoder_state* decoder = stream_decoder_create(MODE_SINGLE_CALL, 0);
  const bytes input = join({{9}, stream, {9}});
  bytes output(2 + content.size());
  const auto input_end = static_cast<uint32_t>(1 + stream.size());
  const auto output_end = static_cast<uint32_t>(output.size());

  const auto decode = [&](uint32_t input_size, uint32_t output_size) {
    decode_io io = {input.data(), 1, input_size, output.data(), 2, output_size};
    const result outcome = xz_stream_decode(*decoder, io);
    return std::tuple(outcome, io.input_pos, io.output_pos);
  };
  EXPECT_EQ(decode(input_end - 1, output_end), std::tuple(RESULT_CORRUPT_DATA, 1U, 2U));
  EXPECT_EQ(decode(input_end, output_end - 1), std::tuple(RESULT_STALLED, 1U, 2U));
  EXPECT_EQ(decode(input_end + 1, output_end),
            std::tuple(RESULT_END_OF_STREAM, input_end, output_end));
  EXPECT_EQ(slice(output, 2, content.size()), content);
}

}  // namespace
