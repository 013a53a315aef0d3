#include <gtest/gtest.h>

#include "tests/support/processor_rig.h"

namespace {

TEST(SectionMap, CachesTheWindowAndTheRunningCode) {
  const struct {
    uint32_t kernel;
    uint32_t code;  // this and the window in MiB
    uint32_t table;
    uint32_t window_start;
    uint32_t window_end;
  } cases[] = {
      {0x80008000, 0x810, 0x80004000, 0x800, 0x900}, {0x00008000, 0x400, 0x00004000, 0x000, 0x100},
      {0x60248000, 0x000, 0x60244000, 0x603, 0x703}, {0x6000b000, 0xffe, 0x60004000, 0x600, 0x700},
      {0xefe08000, 0x001, 0xefe04000, 0xefe, 0xffe}, {0xf0008000, 0xf10, 0xf0004000, 0, 0},
      {0x80008000, 0xfff, 0x80004000, 0x800, 0x900},
  };
  for (const auto& [kernel, code, table, window_start, window_end] : cases) {
    SCOPED_TRACE(hex(kernel) + " from " + hex(code));
    // Only the first instruction lies in that MiB, unless it is the last one.
    const uint32_t offset = code == 0xfff ? 0 : 0xffffc - test_image().offset("boot_entry");
    processor_rig cpu(test_image(), (code << 20) + offset);
    cpu.set_reg(4, kernel);
    cpu.call("cpu_cache_enable");

    EXPECT_EQ(cpu.cp15["c2,c0,0"], table);
    EXPECT_EQ(*cpu.stores.begin(), table);
    EXPECT_EQ(*cpu.stores.rbegin(), table + 0x3ffc);
    const bytes map = cpu.read(table, 0x4000);
    for (uint32_t mib = 0; mib < 4096; ++mib) {
      const bool cached =
          (window_start <= mib && mib < window_end) || mib == code || mib == code + 1;
      ASSERT_EQ(number_at(map, 4 * mib), mib << 20 | (cached ? 0xc0e : 0xc12)) << hex(mib);
    }
  }
}

}  // namespace
