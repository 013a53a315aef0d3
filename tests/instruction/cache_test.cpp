// The cache routines of every entry of the processor table, operation by operation.
#include <gmock/gmock.h>

#include "tests/instruction/v7_operations.h"

namespace {

constexpr uint32_t LOAD_ADDRESS = 0x81000000;
constexpr uint32_t KERNEL = 0x80008000;

// Enabling starts from a control register of 2, disabling from all ones.
const std::string V4_TAIL = "c2,c0,0=80004000 c3,c0,0=ffffffff c1,c0,0=";
// In a trace, "?" marks a read and "=" the value written. V4_TAIL ends in "=", so that each user
// adds its own control value. The table at 80004000 lies 0x4000 below the kernel.
const std::string V4_ON = "c7,c10,4 c8,c7,0 c1,c0,0? " + V4_TAIL + "503f c1,c0,0? c8,c7,0 ";
const std::string V6_ON =
    "c1,c0,0? c1,c0,0=400000 c7,c10,4 c8,c7,0 c1,c0,0? " + V4_TAIL + "40503d c1,c0,0? c8,c7,0 ";
// The nine characters cut off are as long as "c1,c0,0? ", the read that this longer beginning
// already has. The write of 22 adds bit 5, which allows the barrier operations, to the starting
// value of 2.
const std::string V7_ON = "c1,c0,0? c1,c0,0=22 isb " + v7_enable(0x80004000).substr(9);
const std::string FA526_ON =
    "c7,c7,0 c7,c10,4 c8,c7,0 c1,c0,0? " + V4_TAIL + "100f c1,c0,0? c8,c7,0 ";
const std::string ARM740_ON =
    "c6,c7,0=3f c2,c0,0=80 c3,c0,0=80 c5,c0,0=c000 c7,c0,0 c1,c0,0? c1,c0,0=f c7,c0,0 ";
const std::string ARM940_ON =
    "c6,c7,0=3f c6,c7,1=3f c2,c0,0=80 c2,c0,1=80 c3,c0,0=80 c5,c0,1=c000 c5,c0,0=c000 "
    "c7,c10,4 c7,c5,0 c7,c6,0 c1,c0,0? c1,c0,0=102f c7,c5,0 c7,c6,0 ";

// All ones without bits 0, 2 and 3, which are the MMU, the data cache and the write buffer.
const std::string CLEAR_MCW = "c1,c0,0? c1,c0,0=fffffff2 ";
const std::string V4_OFF = CLEAR_MCW + "c7,c7,0 c8,c7,0 ";

// The cache is emptied by plain loads, which are no coprocessor operations and so are missing
// here. EvictionReadsTwiceTheCache checks them.
const std::string EVICT = "c7,c5,0 c7,c6,0 c7,c10,4 ";
// The read is repeated until the cache reports that it is clean, here at the third time.
const std::string TEST_AND_CLEAN = "c7,c14,3? c7,c14,3? c7,c14,3? c7,c5,0 c7,c10,4 ";

// Counts down through 64 indexes in each of 8 segments, with the index from bit 26 and the segment
// from bit 5. Entry 511 gives 63 and 7, so fc0000e0. Entry 0 is the one after the loop, where the
// trace shows no value.
std::string arm940_writeback() {
  std::string trace;
  for (uint32_t entry = 511; entry != 0; --entry) {
    trace += "c7,c14,2=" + hex(entry % 64 << 26 | entry / 64 << 5) + " ";
  }
  return trace + "c7,c14,2 c7,c5,0 c7,c10,4 ";
}

// An operation left empty must give an empty trace, so a row with just an ID expects a processor
// that is left alone.
struct processor {
  uint32_t entry;
  uint32_t main_id;
  std::string enable = {};
  std::string disable = {};
  std::string writeback = {};
  std::string writeback_while_off = {};
};

void PrintTo(const processor& value, std::ostream* out) {
  *out << "Entry" << value.entry << "_" << hex(value.main_id);
}

const processor PROCESSORS[] = {
    {0, 0x41560610},
    {1, 0x41047100},
    {2, 0x41807204, V4_ON, V4_OFF},
    {3, 0x41807400, ARM740_ON, CLEAR_MCW + "c7,c0,0 ", "c7,c0,0 "},
    {4, 0x41129402, ARM940_ON, CLEAR_MCW + "c7,c10,4 c7,c6,0 c7,c5,0 ", arm940_writeback()},
    {5, 0x41069265, V4_ON, V4_OFF, TEST_AND_CLEAN},
    {6, 0x69057000},
    {7, 0x4401a111, V4_ON, V4_OFF, EVICT},
    {8, 0x6901b119, V4_ON, V4_OFF, EVICT},
    {9, 0x56056935, V4_ON, V4_OFF, EVICT},
    {10, 0x56158400, V4_ON, V4_OFF, TEST_AND_CLEAN},
    {11, 0x56251311, V4_ON, V4_OFF, TEST_AND_CLEAN},
    {12, 0x66015261, FA526_ON, V4_OFF, "c7,c14,0 c7,c5,0 c7,c10,4 "},
    {13, 0x41129200, V4_ON, V4_OFF, EVICT},
    {14, 0x69054117, V4_ON, V4_OFF, EVICT},
    {15, 0x4106a262, V4_ON, V4_OFF, TEST_AND_CLEAN},
    {16, 0x4107b362, V6_ON, V4_OFF, "c7,c14,0 c7,c5,0 c7,c15,0 c7,c10,4 ", "c7,c5,0 c7,c10,4 "},
    {17, 0x410fc075, V7_ON, v7_disable(0xfffffffa), v7_writeback(KERNEL, 0x80),
     V7_WRITEBACK_WHILE_OFF},
    {18, 0x66015260},
    {18, 0x41048000},
};

class Caches : public testing::Test {
 protected:
  // Calls an entry point with every register in use, and checks that it keeps its contract.
  std::string call(const std::string& routine, uint32_t r4 = KERNEL, uint32_t start = KERNEL,
                   uint32_t end = KERNEL + 0x80) {
    // Each register gets a value of its own, so one that is lost or swapped can be recognised.
    for (unsigned number = 0; number <= SP; ++number) cpu.set_reg(number, 0xabcd0000 + number);
    cpu.set_reg(0, start);
    cpu.set_reg(1, end);
    cpu.set_reg(4, r4);

    std::string trace = cpu.call(routine);
    EXPECT_EQ(cpu.reg(4), r4);
    for (const unsigned number : {5U, 7U, 8U, SP}) EXPECT_EQ(cpu.reg(number), 0xabcd0000 + number);
    // Enabling alone may change r6 and write to memory, as it builds the page table.
    if (routine != "cpu_cache_enable") {
      EXPECT_EQ(cpu.reg(6), 0xabcd0006);
      EXPECT_THAT(cpu.stores, testing::IsEmpty());
    }
    return trace;
  }

  processor_rig cpu{test_image(), LOAD_ADDRESS};
};

class EveryProcessor : public Caches, public testing::WithParamInterface<processor> {};

TEST_P(EveryProcessor, GetsItsOperations) {
  const processor& expected = GetParam();
  cpu.cp15[MIDR] = expected.main_id;

  cpu.cp15[SCTLR] = 2;
  EXPECT_EQ(call("cpu_cache_enable"), expected.enable);
  // Setting the table's address is what tells an MMU from the protection regions of entries 3 and
  // 4.
  const bool has_mmu = expected.enable.find("c2,c0,0=80004000") != std::string::npos;
  // One entry for each megabyte of the 4 GiB address space.
  EXPECT_EQ(cpu.stores.size(), has_mmu ? 4096U : 0U);
  if (has_mmu) {
    // Two neighbours, for 0x7ff00000 and 0x80000000: the cacheable and bufferable bits, 3 and 2,
    // are clear in the first and set in the second, where the kernel's memory begins.
    EXPECT_EQ(cpu.read(0x80004000 + 4 * 0x7ff, 8),
              words({0x7ff00c12, expected.entry == 17 ? 0x80000c0e : 0x80000c1e}));
  }

  EXPECT_EQ(call("cpu_cache_writeback_range"), expected.writeback);
  // Bit 0 of r4 says that the cache was not switched on, so most processors have nothing to write
  // back.
  EXPECT_EQ(call("cpu_cache_writeback_range", KERNEL | 1), expected.writeback_while_off);

  cpu.cp15[SCTLR] = 0xffffffff;
  EXPECT_EQ(call("cpu_cache_disable"), expected.disable);
  // The search leaves the matching entry's address in r12. Entries are 20 bytes long, so entry 17
  // is 340 bytes into the table.
  EXPECT_EQ(cpu.reg(12), cpu.address_of("cpu_type_table") + 20 * expected.entry);
}

INSTANTIATE_TEST_SUITE_P(Caches, EveryProcessor, testing::ValuesIn(PROCESSORS));

// These IDs differ from those in the table by a few digits, which shows how far each mask reaches.
// 0x41007200, for one, must pass by entry 2 and stop at 6.
TEST_F(Caches, AMainIdThatJustMissesAnEntryGoesOnToALaterOne) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0x69050000, 14}, {0x41007200, 6},  {0x41817200, 6},  {0x41807500, 6},  {0x41129500, 13},
      {0x41059260, 14}, {0x41069270, 15}, {0x4401a120, 18}, {0x6901b100, 18}, {0x56156900, 11},
      {0x56058000, 11}, {0x561f5811, 17}, {0x66005261, 18}, {0x4107a000, 18}, {0x410e1000, 18}};
  for (const auto& [main_id, entry] : cases) {
    cpu.cp15[MIDR] = main_id;
    call("cpu_cache_disable");
    EXPECT_EQ(cpu.reg(12), cpu.address_of("cpu_type_table") + 20 * entry) << hex(main_id);
  }
}

TEST_F(Caches, V7EnableClearsOnlyWhatItMust) {
  cpu.cp15[SCTLR] = 0xfffffffa;
  cpu.cp15["c2,c0,2"] = 0xffffffff;
  call("cpu_cache_enable");
  // Bits 0 and 2 are set, bits 1 and 28 cleared, and the others keep their values.
  EXPECT_EQ(cpu.cp15[SCTLR], 0xeffffffd);
  EXPECT_EQ(cpu.cp15["c2,c0,2"], 0x7fffffe8U);
}

TEST_F(Caches, V7WithoutAnMmuGetsNoTable) {
  cpu.cp15[MMFR0] = 0x30;
  // The value written has bit 2 for the cache but not bit 0, so the MMU stays off.
  EXPECT_EQ(call("cpu_cache_enable"),
            "c1,c0,0? c7,c10,4 c1,c0,0? c7,c5,4 c1,c0,0=40503c c1,c0,0? c7,c5,4 ");
  EXPECT_THAT(cpu.stores, testing::IsEmpty());
}

TEST_F(Caches, V7WritesBackTheLinesOfTheRange) {
  // The range at 0x103f has two bytes on two different 64-byte lines, and the last one ends at
  // 0xffffffff, just before the address would wrap.
  const std::pair<uint32_t, uint32_t> ranges[] = {
      {0x80000010, 0x80}, {0x7fffffc0, 0x80}, {0x1000, 1}, {0x103f, 2}, {0xffffff80, 0x7f}};
  for (const auto& [start, size] : ranges) {
    EXPECT_EQ(call("cpu_cache_writeback_range", KERNEL, start, start + size),
              v7_writeback(start, size));
  }
  // Bits 16 to 19 are now 3, for lines of 8 words or 32 bytes. The range from 0x30 up to 0x41
  // touches the lines at 0x20 and 0x40.
  cpu.cp15[CTR] = 0x83338003;
  EXPECT_EQ(call("cpu_cache_writeback_range", KERNEL, 0x30, 0x41),
            "c1,c0,0? c7,c14,1=20 c7,c14,1=40 " + V7_BARRIERS);
}

TEST_F(Caches, V7WritebackAllowsItsBarriersAndPrefersTheWholeCache) {
  cpu.cp15[SCTLR] = 0;
  cpu.cp15[MMFR1] = 0x00020000;
  // The barriers need bit 5 of the control register, so it is set first. The second call finds it
  // set and just reads.
  EXPECT_EQ(call("cpu_cache_writeback_range", KERNEL | 1),
            "c1,c0,0? c1,c0,0=20 isb " + V7_BARRIERS);
  EXPECT_EQ(call("cpu_cache_writeback_range"), "c1,c0,0? c7,c14,0 " + V7_BARRIERS);
}

TEST_F(Caches, EvictionReadsTwiceTheCache) {
  const uint32_t main_id = cpu.cp15[MIDR] = 0x4401a111;
  const uint32_t base = cpu.address_of("v4_read_evict_writeback") & ~63U;
  // The first row is a processor without a cache type register, which reads as the main ID. The
  // others follow from their fields: 5 means 512 << 5, or 16 KiB, bit 14 adds half of that, and
  // twice the 24 KiB is 0xc000. A length field of 2 means lines of 8 << 2 bytes.
  const struct {
    uint32_t cache_type;
    uint32_t size;
    uint32_t step;
  } cases[] = {{main_id, 0x10000, 32},
               {6 << 18 | 3 << 12, 0x10000, 64},
               {5 << 18 | 1 << 14 | 2 << 12, 0xc000, 32},
               {9 << 18, 0x800, 8}};
  for (const auto& [cache_type, size, step] : cases) {
    cpu.cp15[CTR] = cache_type;
    call("cpu_cache_writeback_range");

    std::vector<uint32_t> expected;
    for (uint32_t offset = 0; offset < size; offset += step) expected.push_back(base + offset);
    // Entry 7 is the eighth one tried, and the search loads two words from each.
    const auto behind_the_table_search = cpu.loads.begin() + 2 * 8;
    EXPECT_EQ(std::vector(behind_the_table_search, cpu.loads.end()), expected);
  }
}

TEST_F(Caches, TheMmuIsSwitchedOnAtTheStartOfACacheLine) {
  // Rounds up to a 32-byte line after five instructions: a tail at 0x81000010 gives 0x81000040.
  // The 12 bytes then lie in one line, so no new line has to be fetched during the switch.
  const uint32_t line = (cpu.address_of("mmu_switch_on_tail") + 5 * 4 + 31) & ~31U;
  EXPECT_EQ(cpu.read(line, 12), words({0xee010f10, 0xee110f10, 0xe04ef020}));
}

}  // namespace
