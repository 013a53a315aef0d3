// Streams whose CRCs are right, to reach the refusals that random damage never gets to.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/xz_rig.h"
#include "tests/xz/messages.h"

namespace {

// Control byte 1 is a stored chunk that resets the dictionary. The size follows less one, high
// byte first: 0, 2 announces three bytes. The 6 bytes count in the sizes below.
const bytes STORED_ABC = {0x01, 0, 2, 'a', 'b', 'c'};

// A stream without a check. What is not given is right.
struct handmade {
  bytes flags = {0, 0};
  // One filter and no sizes, then LZMA2 (0x21) with one byte of properties, where 0 means a 4 KiB
  // dictionary.
  bytes header = {0x00, 0x21, 1, 0};  // from the Block Flags on
  bytes chunks = STORED_ABC;
  bytes content = bytes_of("abc");
  uint8_t block_padding = 0;
  bool second_block = false;  // a copy of the first, which `content` and `index` must allow for
  std::optional<bytes> index = {};  // from the Number of Records on
  int backward_size_error = 0;
  // Follows `flags` when a test changes those, so header and footer disagree only if this is given
  // too.
  bytes footer_flags = flags;
};

bytes padded(bytes data, uint8_t padding = 0) {
  while (data.size() % 4 != 0) data.push_back(padding);
  return data;
}

bytes with_crc(const bytes& data) {
  return join({data, le(reference_crc32(data))});
}

// Seven bits a byte, lowest first, with 0x80 on all but the last: 60'000 becomes e0 d4 03.
bytes multibyte(size_t value) {
  bytes result;
  for (; value >= 0x80; value >>= 7) result.push_back(static_cast<uint8_t>(value | 0x80));
  result.push_back(static_cast<uint8_t>(value));
  return result;
}

// Sizes and CRCs are worked out from the parts as given. With the defaults, the block is 12 bytes
// of header, 6 of chunks and the closing 0: the index records 19, without the padding to 20.
bytes build(const handmade& parts) {
  bytes header = padded(join({{0}, parts.header}));
  // The size byte counts words less one, and the CRC still to come is that one: 8 bytes here give
  // 2, for 12 in all. The most is 1020 bytes, which give 255.
  header[0] = static_cast<uint8_t>(header.size() / 4);
  const bytes block = join({with_crc(header), parts.chunks, {0}});
  const bytes padded_block = padded(block, parts.block_padding);

  const bytes records = join({{1}, multibyte(block.size()), multibyte(parts.content.size())});
  const bytes index = padded(join({{0}, parts.index.value_or(records)}));
  const bytes footer = join(
      {le(static_cast<int>(index.size() / 4) + parts.backward_size_error), parts.footer_flags});
  return join({{0xfd, '7', 'z', 'X', 'Z', 0},
               with_crc(parts.flags),
               padded_block,
               parts.second_block ? padded_block : bytes(),
               with_crc(index),
               le(reference_crc32(footer)),
               footer,
               {'Y', 'Z'}});
}

// Range-codes a few bits, each of which is the first to use its probability.
bytes range_coded(std::string_view bits) {
  // A fresh probability is 1024 of 2048, so each bit takes about half of the range. `low` is kept
  // as one number, wide enough for a few bits, so carries need no care. Written out whole, it
  // leaves the decoder with a code of exactly 0, as the end of a chunk demands. The decoder reads
  // 5 bytes before the first bit, and each shift adds one.
  uint32_t range = 0xffffffff;
  uint64_t low = 0;
  bytes coded(5);
  for (const char bit : bits) {
    if (bit == ' ') continue;
    const uint32_t bound = (range >> 11) * 1024;
    low += bit == '1' ? bound : 0;
    range = bit == '1' ? range - bound : bound;
    if (range < 1 << 24) {
      range <<= 8;
      low <<= 8;
      coded.push_back(0);
    }
  }
  for (auto byte = coded.rbegin(); byte != coded.rend(); ++byte, low >>= 8) {
    *byte = static_cast<uint8_t>(low);
  }
  return coded;
}

// An LZMA chunk. `head` is its control byte and, if it has them, its properties.
bytes lzma(const bytes& head, uint16_t unpacked, const bytes& coded) {
  // Both sizes are stored less one, high byte first: 60'000 becomes ea 5f. The packed size has
  // only its low byte here, so `coded` may be 256 bytes at most.
  return join(
      {{head[0], static_cast<uint8_t>((unpacked - 1) >> 8), static_cast<uint8_t>(unpacked - 1)},
       {0, static_cast<uint8_t>(coded.size() - 1)},
       slice(head, 1, head.size() - 1),
       coded});
}

// 0xc0 resets the state and brings new properties but keeps the dictionary, so matches can reach
// into the stored chunk; 0xe0 resets that too. 0x5d is 93 = (2 * 5 + 0) * 9 + 3: pb 2, lp 0, lc 3.
const bytes NEW_PROPERTIES = {0xc0, 0x5d};
const bytes LITERAL_A = range_coded("0 01100001");
// A match, not a repeat, of the shortest length and with distance slot 2. Slots below 4 are the
// distance less one, so this is 3 back.
const bytes MATCH_3_BACK = range_coded("1 0 0 000 000010");  // both of length 2
const bytes MATCH_4_BACK = range_coded("1 0 0 000 000011");
const bytes REP1 = range_coded("1 1 1 0 0 000");  // these three too
const bytes REP2 = range_coded("1 1 1 1 0 0 000");
const bytes REP3 = range_coded("1 1 1 1 1 0 000");
const bytes SHORT_REPEAT = range_coded("1 1 0 0");

handmade after_abc(const bytes& chunk, std::string_view content = "abcab") {
  return {.chunks = join({STORED_ABC, chunk}), .content = bytes_of(content)};
}

handmade only(const bytes& chunk) {
  return {.chunks = chunk, .content = bytes_of("a")};
}

handmade two_blocks(const bytes& index) {
  return {.content = bytes_of("abcabc"), .second_block = true, .index = index};
}

bytes changed(bytes data, size_t position, int difference) {
  data[position] = static_cast<uint8_t>(data[position] + difference);
  return data;
}

struct verdict {
  const char* what;
  handmade stream;
  const char* message;
};

// Pieces are tried only on streams that must fail, since a good one may need more than the 4 KiB
// dictionary they get, such as the one that asks for 3 GiB.
void check(std::initializer_list<verdict> verdicts) {
  for (const auto& [what, stream, message] : verdicts) {
    SCOPED_TRACE(what);
    const entry_outcome whole = decode_whole(build(stream), stream.content.size());
    EXPECT_EQ(whole.message, message);
    if (whole.message.empty()) {
      EXPECT_EQ(whole.output, stream.content);
    } else {
      for (const uint32_t room : {1U, 4096U}) {
        EXPECT_NE(decode_in_pieces(build(stream), {xz::MODE_FIXED_DICTIONARY, 1, room}).result,
                  xz::RESULT_END_OF_STREAM);
      }
    }
  }
}

// Records of 18 and 20 still add up to 2 * 19, so comparing totals does not catch them. The ten
// groups shift a 2 by 63 bits, out of a 64-bit number: without a limit on the groups, the right 3
// would be left.
TEST(Handmade, StreamFrameAndIndex) {
  check({
      {"nothing wrong", {}, SUCCESS},
      {"reserved flag", {.flags = {1, 0}}, UNSUPPORTED},
      {"CRC64", {.flags = {0, 4}}, UNSUPPORTED},
      {"block padding", {.block_padding = 1}, CORRUPT},
      {"the right index", {.index = bytes{1, 19, 3}}, SUCCESS},
      {"no records", {.index = bytes{0}}, CORRUPT},
      {"unpadded size", {.index = bytes{1, 20, 3}}, CORRUPT},
      {"uncompressed size", {.index = bytes{1, 19, 4}}, CORRUPT},
      {"two records", two_blocks({2, 19, 3, 19, 3}), SUCCESS},
      {"only the unpadded sum", two_blocks({2, 18, 3, 20, 3}), CORRUPT},
      {"only the uncompressed sum", two_blocks({2, 19, 2, 19, 4}), CORRUPT},
      {"index padding", two_blocks({2, 19, 3, 19, 3, 0, 1}), CORRUPT},
      {"needless zero group", {.index = bytes{1, 19, 0x83, 0}}, CORRUPT},
      {"ten groups", {.index = join({{1, 19, 0x83}, bytes(8, 0x80), {2}})}, CORRUPT},
      {"backward size", {.backward_size_error = 1}, CORRUPT},
      {"another check in the footer", {.footer_flags = {0, 1}}, CORRUPT},
      {"reserved flag in the footer", {.footer_flags = {1, 0}}, CORRUPT},
  });
}

// 0x40 announces the compressed size, 7 with the closing 0, and 0x80 the uncompressed 3. The
// headers that run out fill 4 bytes exactly, size byte included, so no padding stands in for what
// they lack.
TEST(Handmade, BlockHeader) {
  check({
      {"largest", {.header = join({{0, 0x21, 1, 0}, bytes(1015)})}, SUCCESS},
      {"three filters", {.header = {0x02, 0x21, 1, 0}}, UNSUPPORTED},
      {"reserved flag", {.header = {0x20, 0x21, 1, 0}}, UNSUPPORTED},
      {"both sizes", {.header = {0xc0, 7, 3, 0x21, 1, 0}}, SUCCESS},
      {"compressed size low", {.header = {0x40, 6, 0x21, 1, 0}}, CORRUPT},
      {"compressed size high", {.header = {0x40, 8, 0x21, 1, 0}}, CORRUPT},
      {"uncompressed size low", {.header = {0x80, 2, 0x21, 1, 0}}, CORRUPT},
      {"uncompressed size high", {.header = {0x80, 4, 0x21, 1, 0}}, CORRUPT},
      {"size runs out", {.header = {0x40, 0x81, 0x81}}, CORRUPT},
      {"no room for the branch filter", {.header = {0x41, 7, 7}}, UNSUPPORTED},
      {"another branch filter", {.header = {0x01, 8, 0, 0x21, 1, 0}}, UNSUPPORTED},
      {"start offset", {.header = {0x01, 7, 4, 0, 0, 0, 0, 0x21, 1, 0}}, UNSUPPORTED},
      {"no room for LZMA2", {.header = {0x01, 7, 0}}, CORRUPT},
      {"no room for its property", {.header = {0x00, 0x21, 1}}, CORRUPT},
      {"another last filter", {.header = {0x00, 0x03, 1, 0}}, UNSUPPORTED},
      {"two properties", {.header = {0x00, 0x21, 2, 0, 0}}, UNSUPPORTED},
      {"3 GiB dictionary", {.header = {0x00, 0x21, 1, 39}}, SUCCESS},
      {"4 GiB dictionary", {.header = {0x00, 0x21, 1, 40}}, UNSUPPORTED},
      {"padding", {.header = {0x00, 0x21, 1, 0, 0, 0, 1}}, UNSUPPORTED},
  });
}

// LITERAL_A is 6 bytes long, so position 5 is its last byte and a slice of 5 lacks just that.
TEST(Handmade, Chunks) {
  check({
      {"none", {.chunks = {}, .content = {}}, SUCCESS},
      {"stored without a reset", only({0x02, 0, 0, 'a'}), CORRUPT},
      {"unknown control byte", after_abc({0x03, 0, 1, 'a', 'b'}), CORRUPT},
      {"one literal", only(lzma({0xe0, 0x5d}, 1, LITERAL_A)), SUCCESS},
      {"LZMA without a reset", only(lzma(NEW_PROPERTIES, 1, LITERAL_A)), CORRUPT},
      {"no properties", after_abc(lzma({0xa0}, 2, MATCH_3_BACK)), CORRUPT},
      {"pb of 5", only(lzma({0xe0, 225}, 1, LITERAL_A)), CORRUPT},
      {"lc + lp of 5", only(lzma({0xe0, 2 * 9 + 3}, 1, LITERAL_A)), CORRUPT},
      {"four packed bytes", only(lzma({0xe0, 0x5d}, 1, bytes(4))), CORRUPT},
      {"any first byte", only(lzma({0xe0, 0x5d}, 1, changed(LITERAL_A, 0, 9))), SUCCESS},
      {"code left over", only(lzma({0xe0, 0x5d}, 1, changed(LITERAL_A, 5, 1))), CORRUPT},
      {"a byte left over", only(lzma({0xe0, 0x5d}, 1, join({LITERAL_A, {0}}))), CORRUPT},
      {"a byte short", only(lzma({0xe0, 0x5d}, 1, slice(LITERAL_A, 0, 5))), CORRUPT},
      {"far too short",
       {.chunks = lzma({0xe0, 0x5d}, 60'000, bytes(5)), .content = bytes(60'000)},
       CORRUPT},
  });
}

// A new state remembers four distances of one byte back, so each repeat copies the `c`. With an
// empty dictionary there is nothing to copy.
TEST(Handmade, MatchDistances) {
  check({
      {"to the first byte", after_abc(lzma(NEW_PROPERTIES, 2, MATCH_3_BACK)), SUCCESS},
      {"before the first byte", after_abc(lzma(NEW_PROPERTIES, 2, MATCH_4_BACK)), CORRUPT},
      {"across a reset", after_abc(lzma({0xe0, 0x5d}, 2, MATCH_3_BACK)), CORRUPT},
      {"past the chunk's end", after_abc(lzma(NEW_PROPERTIES, 1, MATCH_3_BACK), "abca"), CORRUPT},
      {"rep1 of a new state", after_abc(lzma(NEW_PROPERTIES, 2, REP1), "abccc"), SUCCESS},
      {"rep2 of a new state", after_abc(lzma(NEW_PROPERTIES, 2, REP2), "abccc"), SUCCESS},
      {"rep3 of a new state", after_abc(lzma(NEW_PROPERTIES, 2, REP3), "abccc"), SUCCESS},
      {"short repeat", after_abc(lzma(NEW_PROPERTIES, 1, SHORT_REPEAT), "abcc"), SUCCESS},
      {"short repeat of nothing", only(lzma({0xe0, 0x5d}, 1, SHORT_REPEAT)), CORRUPT},
  });
}

TEST(Handmade, NoMatchReachesBeyondTheDictionary) {
  for (const size_t distance : {4096U, 4097U}) {
    const bytes content = join({noise(distance), noise(distance)});
    bytes stream = compress(content, "--lzma2=dict=8KiB");
    // The new header is as long as the old, 8 bytes and a CRC, so nothing behind it moves. It lies
    // after the 12 bytes of the stream header.
    std::ranges::copy(with_crc({2, 0, 0x21, 1, 0, 0, 0, 0}), stream.begin() + 12);  // 4 KiB
    EXPECT_EQ(decode_whole(stream, content.size()).message, distance == 4096 ? SUCCESS : CORRUPT);
  }
}

}  // namespace
