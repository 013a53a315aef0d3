// The file, as boot loaders and firmware read it.
#include <gmock/gmock.h>

#include "tests/support/boot_image.h"

namespace {

class Layout : public testing::Test {
 protected:
  const boot_image image = wrap(test_kernel(noise(5001)));
  const uint32_t file_bytes = static_cast<uint32_t>(image.file.size());
  // Rounds the end of the payload up to the next 4 KiB page: 0x2345 would give 0x3000, and 0x3000
  // would stay.
  const uint32_t data = (image.offset("payload_end") + 0xfff) & ~0xfffU;
};

TEST_F(Layout, Headers) {
  const uint32_t nop = 0xe1a00000;
  const uint32_t code_bytes = data - 0x1000;
  const uint32_t heap_end = image.offset("zero_init_area_end") + 0x1000 + 0x10000;
  // The size in memory is rounded up to 0x200, the file alignment that the header states.
  const uint32_t data_bytes = (heap_end - data + 0x1ff) & ~0x1ffU;

  bytes expected = join({
      words({0xe2255a4d, 0xe2255a4d, nop, nop, nop, nop, nop, nop, 0xea0003f6}),
      words({0x016f2818, 0, file_bytes, 0x04030201, 0x45454545}),
      words({image.offset("loader_size_table"), 0x40}),
      words({0x00004550, 0x000201c2, 0, 0, 0, 0x03060090}),
      words({0x1402010b, code_bytes, data_bytes, 0, image.offset("firmware_entry"), 0x1000, data}),
      words({0, 0x1000, 0x200, 0, 3, 0, 0, data + data_bytes, 0x1000, 0, 10, 0, 0, 0, 0, 0, 6}),
      bytes(6 * 8),
      {'.', 't', 'e', 'x', 't', 0, 0, 0},
      words({code_bytes, 0x1000, code_bytes, 0x1000, 0, 0, 0, 0x60000020}),
      {'.', 'd', 'a', 't', 'a', 0, 0, 0},
      words({data_bytes, data, file_bytes - data, data, 0, 0, 0, 0xc0000040}),
      words({0xe320f000, 0xe320f000}),
  });
  // The rest of the page must be zero, so a stray byte between the headers and the code fails too.
  expected.resize(0x1000);
  EXPECT_THAT(slice(image.file, 0, 0x1000), testing::ElementsAreArray(expected));
  // The file holds 0x200 bytes of the data section; the loader fills the rest of its size in
  // memory with zeros.
  EXPECT_EQ(file_bytes, data + 0x200);
}

TEST_F(Layout, SizeTableAndPayload) {
  const uint32_t size_word = image.offset("payload_end") - 4;
  // The fifteenth word of the file, at 0x38, holds the offset of the size table, as the Headers
  // test checks.
  EXPECT_EQ(slice(image.file, number_at(image.file, 0x38), 28),
            words({6, 0x5a534c4b, size_word, 0x5b8d8, 0x8000, 0x10000, 0}));
  // The last word of the payload is the size of the kernel before compression, placed right after
  // the xz stream, whose footer ends in "YZ".
  EXPECT_EQ(number_at(image.file, size_word), image.kernel.size());
  EXPECT_EQ(slice(image.file, size_word - 4, 4), (bytes{0, 1, 'Y', 'Z'}));
  // The 12 bytes skipped are the xz Stream Header, so this is the start of the Block Header.
  EXPECT_EQ(slice(image.file, image.offset("payload_start") + 12, 8),
            (bytes{0x02, 0x01, 0x07, 0x00, 0x21, 0x01, 0x1e, 0x00}));
  EXPECT_THAT(slice(image.file, size_word + 4, data - size_word - 4), testing::Each(0));
}

TEST_F(Layout, AddressTableOpensTheDataSection) {
  std::vector<uint32_t> expected = {0, 0, 0};  // the linker reserves these
  for (const char* name :
       {"payload_start", "payload_end", "heap_base", "heap_limit", "heap_next", "heap_live_count",
        "crc32_table", "halt_with_message", "__stack_chk_guard"}) {
    expected.push_back(image.offset(name));
  }
  std::vector<uint32_t> table;
  for (uint32_t at = data; at < image.offset("global_offset_table_end"); at += 4) {
    table.push_back(number_at(image.file, at));
  }
  // The linker may choose the order, but a missing, extra or repeated entry fails.
  EXPECT_THAT(table, testing::UnorderedElementsAreArray(expected));
}

}  // namespace
