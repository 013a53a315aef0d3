// The four cases of the firmware hand-over, operation by operation.
#include <gmock/gmock.h>

#include "tests/instruction/v7_operations.h"

namespace {

constexpr uint32_t KERNEL = 0x80008000;
constexpr uint32_t TREE = 0x90000010;
constexpr uint32_t TREE_BYTES = 0x101;

class HandOverCase : public testing::Test {
 protected:
  // Returns the trace.
  std::string hand_over(uint32_t cpsr) {
    cpu.set_cpsr(cpsr);
    cpu.set_reg(0, KERNEL);
    cpu.set_reg(1, TREE);
    cpu.set_reg(2, TREE_BYTES);
    cpu.set_reg(4, 0xffffffff);
    // The run ends on reaching the kernel's first instruction, so the checks below see what the
    // kernel would see.
    EXPECT_TRUE(cpu.run(cpu.address_of("firmware_handover_entry"), KERNEL));
    EXPECT_EQ(cpu.read(KERNEL, image.kernel.size()), image.kernel);
    // Linux expects zero in r0, the machine number in r1 and the device tree in r2.
    EXPECT_EQ(std::tuple(cpu.reg(0), cpu.reg(1), cpu.reg(2)), std::tuple(0U, 0xffffffff, TREE));
    EXPECT_EQ(cpu.cpsr() & 0x1f, cpsr & 0x1f);
    return cpu.trace;
  }

  // From the join point to the end of the assembly code, which the compiled code follows.
  [[nodiscard]] std::string own_code() const {
    const uint32_t start = cpu.address_of("fixup_and_decompress");
    return v7_writeback(start, cpu.address_of("run_decompression") - start);
  }

  const boot_image& image = test_image();
  processor_rig cpu{image, 0x84000000};
  const std::string tree = v7_writeback(TREE, TREE_BYTES);
  const std::string kernel = v7_writeback(KERNEL, image.kernel.size());
  // The order matters: the new map is on while the kernel is unpacked, and its lines are written
  // back before the cache goes off. Its table lies 0x4000 below the kernel.
  const std::string with_own_map =
      V7_WRITEBACK_WHILE_OFF + v7_enable(KERNEL - 0x4000) + kernel + v7_disable();
  const std::string set_vectors = "4:c12,c0,0=" + hex(cpu.address_of("kernel_entry_hyp_vectors"));
};

TEST_F(HandOverCase, SvcUnderTheFirmwaresMap) {
  cpu.cp15[SCTLR] = 0x1025;
  // The firmware's map is kept, so the tree may still be in the cache and is written back along
  // with the kernel. Switching off turns 1025 into 1020, clearing bits 0 and 2.
  EXPECT_EQ(hand_over(SVC_MODE), own_code() + "c1,c0,0? " + tree + kernel + v7_disable(0x1020));
  EXPECT_EQ(cpu.cpsr() & 0x1c0, 0U);  // the masks stay as they were
}

TEST_F(HandOverCase, SvcWithoutAMap) {
  // The tree has no writeback here, as the cache was off when the loader got it.
  EXPECT_EQ(hand_over(SVC_MODE), own_code() + "c1,c0,0? " + with_own_map);
}

TEST_F(HandOverCase, HypUnderTheFirmwaresMap) {
  cpu.cp15[HSCTLR] = 0x40001005;
  // Bit 5 is added first, for the barriers. Bit 30, which would have exceptions taken in Thumb
  // state, is cleared before the vectors are set. The closing hvc goes back to HYP mode, where the
  // MMU and the cache are switched off last.
  EXPECT_EQ(hand_over(HYP_MODE), "4:c1,c0,0? 4:c1,c0,0=40001025 isb " + own_code() +
                                     "4:c1,c0,0? 4:c1,c0,0=1025 " + set_vectors + " isb " + tree +
                                     kernel + v7_disable(0x20) +
                                     "hvc 4:c1,c0,0? 4:c1,c0,0=1020 isb ");
}

TEST_F(HandOverCase, HypWithoutAMap) {
  const std::string trace = hand_over(HYP_MODE);
  // The start and the end of the trace are checked; what lies between is left open.
  EXPECT_THAT(trace, testing::StartsWith(
                         "4:c1,c0,0? 4:c1,c0,0=20 isb " + own_code() +
                         "4:c1,c0,0? 4:c12,c0,0=" + hex(cpu.address_of("hyp_stub_vector_table"))));
  EXPECT_THAT(trace,
              testing::EndsWith("eret " + with_own_map + "hvc " + set_vectors + " eret hvc "));
}

}  // namespace
