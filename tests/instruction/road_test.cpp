// The boot-loader road as a whole, for what QEMU cannot show: the cache operations, the exact
// bounds of its decisions, the debug monitor, the messages.
#include <gmock/gmock.h>

#include "tests/instruction/v7_operations.h"
#include "tests/support/device_tree.h"

namespace {

using testing::StartsWith;

constexpr uint32_t RAM = 0x80200000;
constexpr uint32_t KERNEL = RAM + 0x8000;
constexpr uint32_t TABLE = RAM + 0x4000;
constexpr uint32_t TREE = 0x90000000;
constexpr uint32_t FAR_AWAY = 0x84000000;
constexpr uint32_t MACHINE = 0x1234;

struct road {
  road(const boot_image& booted, uint32_t load_address, uint32_t cpsr = SVC_MODE)
      : image(booted), cpu(booted, load_address) {
    cpu.write(TREE, tree_with_ram(RAM, 0x10000000));
    cpu.set_cpsr(cpsr);
    cpu.set_reg(0, 0xbad);
    cpu.set_reg(1, MACHINE);
    cpu.set_reg(2, TREE);
  }

  // The kernel's address may be one that the image runs through first.
  bool run() {
    return cpu.run(cpu.address_of("boot_header"), cpu.address_of("layout_and_overlap_check")) &&
           cpu.run(cpu.reg(PC), KERNEL);
  }

  // Returns the trace.
  std::string boot() {
    EXPECT_TRUE(run()) << cpu.output;
    EXPECT_EQ(cpu.read(KERNEL, image.kernel.size()), image.kernel);
    EXPECT_EQ(std::tuple(cpu.reg(0), cpu.reg(1), cpu.reg(2)), std::tuple(0U, MACHINE, TREE));
    return cpu.trace;
  }

  const boot_image& image;
  processor_rig cpu;
};

class Road : public testing::Test {
 protected:
  [[nodiscard]] uint32_t load_with(const char* symbol, uint32_t at) const {
    return at - image.offset(symbol);
  }

  [[nodiscard]] std::string writeback_of_copy(uint32_t load_address, bool caches_on) const {
    const uint32_t source = (load_address + image.offset("layout_and_overlap_check")) & ~31U;
    const uint32_t stack_top = load_address + image.offset("STACK_TOP_OFFSET");
    return caches_on ? v7_writeback(moved_to, stack_top - source) : V7_WRITEBACK_WHILE_OFF;
  }

  const boot_image& image = test_image();
  const uint32_t kernel_end = KERNEL + static_cast<uint32_t>(image.kernel.size());
  const uint32_t moved_to = (kernel_end + 0x900) & ~0xffU;
  const std::string enable = v7_enable(TABLE);
  const std::string finish = v7_writeback(KERNEL, image.kernel.size()) + v7_disable();
};

TEST_F(Road, UnpacksWithTheCachesOnAndStaysInItsMemory) {
  road far(image, FAR_AWAY);
  EXPECT_EQ(far.boot(), enable + finish);
  EXPECT_EQ(far.cpu.output, "Uncompressing Zerak... done, booting the kernel.\n");

  const uint32_t stack_bottom = far.cpu.address_of("zero_init_area_end");
  const uint32_t data = far.cpu.address_of("global_offset_table");
  for (const uint32_t store : far.cpu.stores) {
    const bool in_kernel = TABLE <= store && store < kernel_end;
    const bool in_data = data <= store && store < stack_bottom;
    const bool in_stack_or_heap = stack_bottom + 0x100 <= store && store < stack_bottom + 0x9000;
    ASSERT_TRUE(in_kernel || in_data || in_stack_or_heap) << hex(store);
  }
}

TEST_F(Road, TheCachesWaitOnlyForAKernelJustAbove) {
  const uint32_t bound = image.offset("zero_init_area_end") + 0x104000;
  const uint32_t decision = image.offset("cache_decision");
  const std::pair<uint32_t, bool> cases[] = {
      {decision, false}, {decision + 4, true}, {bound - 4, true}, {bound, false}};
  for (const auto& [kernel_above_image, waits] : cases) {
    road booting(image, KERNEL - kernel_above_image);
    processor_rig& cpu = booting.cpu;
    ASSERT_TRUE(cpu.run(cpu.address_of("boot_header"), cpu.address_of("layout_and_overlap_check")));
    EXPECT_EQ(cpu.reg(4), waits ? KERNEL | 1 : KERNEL);
    EXPECT_EQ(cpu.trace, waits ? "" : enable);
  }
}

TEST_F(Road, TheCachesWaitForTheMoveIfTheirWindowIsEmpty) {
  for (const uint32_t ram : {0xefe00000, 0xf0000000}) {
    road booting(image, ram + 0x8000);
    processor_rig& cpu = booting.cpu;
    cpu.write(TREE, tree_with_ram(ram, 0x1000000));
    ASSERT_TRUE(cpu.run(cpu.address_of("boot_header"), cpu.address_of("layout_and_overlap_check")));
    EXPECT_EQ(cpu.reg(4), ram == 0xf0000000 ? 0xf0008001 : 0xefe08000);
  }
}

TEST_F(Road, MovesOnlyIfTheKernelOrItsTableWouldHitIt) {
  const uint32_t above = load_with("fixup_and_decompress", kernel_end);
  EXPECT_EQ(road(image, above).boot(), enable + finish);
  EXPECT_EQ(road(image, above - 4).boot(), enable + writeback_of_copy(above - 4, true) + finish);

  const uint32_t below = load_with("heap_end", TABLE);
  EXPECT_EQ(road(image, below).boot(), enable + finish);
  EXPECT_EQ(road(image, below + 8).boot(), writeback_of_copy(below + 8, false) + enable + finish);
}

TEST_F(Road, MovesAllOfTheFileFromTheReentryPointOn) {
  road booting(image, KERNEL - 0x1000 + 4);  // so that the file ends within a block of the copy
  processor_rig& cpu = booting.cpu;
  const uint32_t reentry = cpu.address_of("layout_and_overlap_check");
  const uint32_t file_end = cpu.address_of("file_end");
  ASSERT_TRUE(cpu.run(cpu.address_of("boot_header"), reentry));
  cpu.write(file_end - 4, le(0x12345678));  // the file ends in zeros, which the RAM has too
  const bytes original = cpu.read(reentry, file_end - reentry);

  const uint32_t moved_reentry = moved_to + reentry % 32;
  ASSERT_TRUE(cpu.run(reentry, moved_reentry));
  EXPECT_TRUE(cpu.read(moved_reentry, original.size()) == original);
}

TEST_F(Road, EntersTheKernelInSvcModeFromAnyModeButHyp) {
  for (const uint32_t mode : {USER_MODE, 0x12U, SVC_MODE, 0x17U, 0x1bU, 0x1fU}) {
    for (const uint32_t abort_mask : {0U, 0x100U}) {
      road booting(image, FAR_AWAY, mode | abort_mask);
      EXPECT_EQ(booting.boot(), (mode == USER_MODE ? "svc(123456,17) " : "") + enable + finish);
      EXPECT_EQ(booting.cpu.cpsr() & 0x1ff, 0xd3 | abort_mask);
    }
  }
}

TEST_F(Road, TakesTheHypStubAlongWhenItMoves) {
  const uint32_t load_address = KERNEL - 0x1000;
  road booting(image, load_address, HYP_MODE);
  processor_rig& cpu = booting.cpu;
  ASSERT_TRUE(cpu.run(load_address, cpu.address_of("cache_decision")));
  EXPECT_THAT(cpu.trace, StartsWith("4:c12,c0,0=" + hex(cpu.address_of("hyp_stub_vector_table"))));
  EXPECT_EQ(cpu.cpsr() & 0x1ff, 0x1d3U);

  cpu.trace.clear();
  ASSERT_TRUE(cpu.run(cpu.reg(PC), KERNEL));
  const uint32_t distance = moved_to - (cpu.address_of("layout_and_overlap_check") & ~31U);
  const auto set_vectors = [&](const char* table) {
    return "hvc 4:c12,c0,0=" + hex(cpu.address_of(table) + distance) + " eret ";
  };
  EXPECT_EQ(cpu.trace, enable + set_vectors("hyp_stub_vector_table") +
                           writeback_of_copy(load_address, true) + finish +
                           set_vectors("kernel_entry_hyp_vectors") + "hvc ");
  EXPECT_EQ(cpu.cpsr() & 0x1f, HYP_MODE);
}

TEST_F(Road, FindsAlignedHypVectorsAtAnyLoadAddress) {
  for (uint32_t offset = 0; offset < 32; offset += 4) {
    road booting(image, KERNEL - 0x2000 + offset, HYP_MODE);
    booting.boot();
    EXPECT_EQ(booting.cpu.cpsr() & 0x1f, HYP_MODE);
  }
}

TEST_F(Road, HaltsOnADamagedPayloadWithoutWritingPastTheRoom) {
  const uint32_t room = static_cast<uint32_t>(image.kernel.size()) - 9;
  const struct {
    uint32_t offset;
    uint32_t word;
    std::string message;
  } cases[] = {
      {image.offset("payload_start"), 0, "Input is not in the XZ format (wrong magic bytes)"},
      {image.offset("payload_start") + 100, 0, "XZ-compressed data is corrupt"},
      {image.offset("decompressed_size_word"), room, "XZ-compressed data is corrupt"},
  };
  for (const auto& [offset, word, message] : cases) {
    road booting(image, FAR_AWAY);
    booting.cpu.write(FAR_AWAY + offset, le(word));
    EXPECT_FALSE(booting.run());
    EXPECT_EQ(booting.cpu.output, "Uncompressing Zerak...\n\n" + message + "\n\n -- System halted");
    const uint32_t limit = word == room ? KERNEL + room : kernel_end;
    EXPECT_GE(*booting.cpu.stores.lower_bound(limit), FAR_AWAY);
  }
}

TEST_F(Road, TheLibrariesHooksHalt) {
  const std::pair<const char*, std::string> hooks[] = {
      {"__aeabi_idiv0", "Attempting division by 0!"},
      {"__stack_chk_fail", "detected buffer overflow"}};
  for (const auto& [hook, message] : hooks) {
    processor_rig cpu(image, FAR_AWAY);
    cpu.set_reg(SP, cpu.address_of("STACK_TOP_OFFSET"));
    EXPECT_FALSE(cpu.run(cpu.address_of(hook), KERNEL));
    EXPECT_EQ(cpu.output, "\n\n" + message + "\n\n -- System halted");
  }
}

TEST_F(Road, LibfdtFindsItsGuardBeforeTheFixUp) {
  road booting(image, FAR_AWAY);
  processor_rig& cpu = booting.cpu;
  ASSERT_TRUE(cpu.run(FAR_AWAY, cpu.address_of("cache_decision")));
  EXPECT_THAT(cpu.loads, testing::Contains(cpu.address_of("__stack_chk_guard")));
  EXPECT_THAT(cpu.loads, testing::Each(testing::Ge(FAR_AWAY)));
}

}  // namespace
