// Streams made by the xz command must give back the bytes that went in.
#include <gtest/gtest.h>

#include "tests/support/xz_rig.h"
#include "tests/xz/messages.h"

namespace {

using namespace xz;

struct sample {
  const char* name;
  const char* options;
  bytes (*content)();
};

// GoogleTest finds this by the argument's type; without it, a failure would show the raw bytes of
// the struct.
void PrintTo(const sample& value, std::ostream* out) {
  *out << value.name;
}

// Not a multiple of 4, so the last 3 bytes are no whole ARM instruction for the branch filter.
bytes program() {
  return code_like(30'003);
}

// The encoder stores the noise, and resets the LZMA state behind it.
bytes mixture() {
  // A stored chunk holds 64 KiB at most, so the noise takes at least three.
  return join({code_like(9'000), noise(140'000), code_like(9'001)});
}

// Every dictionary fits in 6 KiB, the limit that InPieces sets. Blocks of 1001 bytes cut
// instructions apart and need padding, and -T2 makes xz write both sizes into the block headers.
const sample SMALL_DICTIONARY[] = {
    {"Plain", "--lzma2=dict=4KiB", program},
    {"Filtered", "--arm --lzma2=dict=4KiB", program},
    {"OddDictionary", "--arm --lzma2=dict=6KiB", program},
    {"NoCheck", "--check=none --arm --lzma2=dict=4KiB", program},
    {"NoContext", "--lzma2=dict=4KiB,lc=0,lp=0,pb=0", program},
    {"MostByteContext", "--lzma2=dict=4KiB,lc=4,lp=0,pb=4", program},
    {"MostPositionContext", "--lzma2=dict=4KiB,lc=0,lp=4,pb=1", program},
    {"MixedContext", "--arm --lzma2=dict=4KiB,lc=2,lp=2,pb=3", program},
    {"Blocks", "--block-size=1001 --arm --lzma2=dict=4KiB", program},
    {"BlocksWithSizes", "-T2 --block-size=200 --arm --lzma2=dict=4KiB", program},
    {"Stored", "--arm --lzma2=dict=4KiB", [] { return noise(70'002); }},
    {"StoredBetweenCompressed", "--arm --lzma2=dict=4KiB", mixture},
    {"LongMatches", "--lzma2=dict=4KiB", [] { return bytes(20'000, 7); }},
    {"Empty", "--arm --lzma2=dict=4KiB", [] { return bytes(); }},
    {"OneByte", "--arm --lzma2=dict=4KiB", [] { return bytes{0xeb}; }},
};

class RoundTrip : public testing::TestWithParam<sample> {
 protected:
  // Has to stay before `stream`, which is made from it: members are initialised in the order of
  // declaration.
  const bytes content = GetParam().content();
  const bytes stream = compress(content, GetParam().options);
};

TEST_P(RoundTrip, InOneCall) {
  const entry_outcome outcome = decode_whole(stream, content.size());
  EXPECT_EQ(outcome.message, SUCCESS);
  EXPECT_TRUE(outcome.output == content);
}

TEST_P(RoundTrip, InPieces) {
  const std::pair<uint32_t, uint32_t> pieces[] = {{1, 1},   {1, 5000}, {5000, 1}, {20, 3},
                                                  {21, 17}, {43, 4},   {777, 501}};
  for (const decode_mode mode : {MODE_FIXED_DICTIONARY, MODE_GROWABLE_DICTIONARY}) {
    for (const auto& [input, output] : pieces) {
      SCOPED_TRACE(testing::Message() << input << " in, " << output << " out");
      // 6144 is the limit and, by default, also the heap for the dictionary: just enough for
      // OddDictionary.
      const piece_outcome outcome = decode_in_pieces(stream, {mode, input, output, 6144});
      EXPECT_EQ(outcome.result, RESULT_END_OF_STREAM);
      EXPECT_TRUE(outcome.output == content);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Xz, RoundTrip, testing::ValuesIn(SMALL_DICTIONARY));

TEST(Xz, DecodesAKernelOfManyChunksAndIgnoresWhatFollows) {
  const bytes content = code_like(3'000'001);
  const bytes stream = compress(content, "--arm --lzma2=preset=1,dict=128MiB");
  // The heap is only 32 KiB here, so the 128 MiB dictionary works because a single call looks back
  // into its own output.
  const entry_outcome outcome = decode_whole(join({stream, {1, 2, 3, 4}}), content.size());
  EXPECT_EQ(outcome.message, SUCCESS);
  EXPECT_TRUE(outcome.output == content);
}

TEST(Xz, BufferedModesReportTheirLimits) {
  const bytes stream = compress(program(), "--lzma2=dict=8KiB");
  for (const decode_mode mode : {MODE_FIXED_DICTIONARY, MODE_GROWABLE_DICTIONARY}) {
    // One byte below 8 KiB is given first as the limit, then as the heap. In the last case there
    // is no room for output, so the decoder can't get on.
    EXPECT_EQ(decode_in_pieces(stream, {mode, 99, 99, 8191}).result, RESULT_DICTIONARY_TOO_LARGE);
    EXPECT_EQ(decode_in_pieces(stream, {mode, 99, 99, 8192, 8191}).result, RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(decode_in_pieces(stream, {mode, 99, 0, 8192}).result, RESULT_STALLED);
  }
}

TEST(Xz, AGrowableDictionaryGrowsWithTheBlocks) {
  const bytes content = program();
  bytes stream = compress(content, "--block-size=16000 --lzma2=dict=4KiB");

  // Let the second block ask for 8 KiB.
  const bytes header = slice(stream, 12, 12);
  const auto second = std::search(stream.begin() + 24, stream.end(), header.begin(), header.end());
  ASSERT_NE(second, stream.end());
  // Property 2 means 2 << 12, which is 8 KiB. This header is as long as the one it replaces, so
  // the sizes in the index stay right.
  const bytes larger = {2, 0, 0x21, 1, 2, 0, 0, 0};
  std::ranges::copy(join({larger, le(reference_crc32(larger))}), second);

  const auto decode = [&](uint32_t heap_bytes) {
    return decode_in_pieces(stream, {MODE_GROWABLE_DICTIONARY, 99, 99, 1 << 20, heap_bytes});
  };
  // The heap takes nothing back while the decoder lives, so growing needs room for the old 4 KiB
  // and the new 8 KiB together. With 8 KiB in all, the second block fails.
  EXPECT_TRUE(decode(4096 + 8192).output == content);
  EXPECT_EQ(decode(8192).result, RESULT_OUT_OF_MEMORY);
}

}  // namespace
