#include <gtest/gtest.h>

#include "tests/support/processor_rig.h"

namespace {

class HypStub : public testing::Test {
 protected:
  std::string set_up_in(uint32_t mode) {
    cpu.set_cpsr(mode);
    for (unsigned number = 0; number <= SP; ++number) cpu.set_reg(number, number);
    std::string trace = cpu.call("hyp_stub_setup");
    for (unsigned number = 0; number <= SP; ++number) {
      EXPECT_TRUE(number == 4 || number == 7 || cpu.reg(number) == number) << number;
    }
    return trace;
  }

  void install_and_leave_hyp() {
    set_up_in(HYP_MODE);
    cpu.set_cpsr(SVC_MODE);
  }

  processor_rig cpu{test_image(), 0x80000000};
  const uint32_t vectors = cpu.address_of("hyp_stub_vector_table");
};

TEST_F(HypStub, DoesNothingInOtherModes) {
  EXPECT_EQ(set_up_in(SVC_MODE), "");
}

TEST_F(HypStub, MakesHypModeNeutral) {
  cpu.cp15["c0,c0,5"] = 0x80000102;
  cpu.cp15["4:c1,c1,1"] = 0xfe6;
  cpu.cp15[SCTLR] = 0xffffffdf;
  const std::string common = "4:c12,c0,0=" + hex(vectors) +
                             " 4:c1,c1,0 4:c1,c1,2 4:c1,c1,3 4:c1,c0,0 4:c1,c1,1? 4:c1,c1,1=6 "
                             "c1,c0,0? c1,c0,0=ffe7fe7f 4:c0,c0,0=410fc075 4:c0,c0,5=80000102 ";
  const std::string open_gic = "4:c12,c9,5? 4:c12,c9,5=f isb 4:c12,c9,5? ";

  cpu.cp15["c0,c1,1"] = 0x0fffffff;
  EXPECT_EQ(set_up_in(HYP_MODE), common);

  cpu.cp15["c0,c1,1"] = 0x10000000;
  cpu.cp15["4:c12,c9,5"] = 6;
  cpu.read_only = {"4:c12,c9,5"};
  EXPECT_EQ(set_up_in(HYP_MODE), common + open_gic);

  cpu.read_only = {};
  EXPECT_EQ(set_up_in(HYP_MODE), common + open_gic + "4:c12,c11,0 ");
}

TEST_F(HypStub, SetsTheVectorBase) {
  install_and_leave_hyp();
  cpu.set_reg(0, 0x1240);
  EXPECT_EQ(cpu.call("hyp_stub_set_vector_base"), "hvc 4:c12,c0,0=1240 eret ");
  EXPECT_EQ(cpu.reg(0), 0U);
  EXPECT_EQ(cpu.cpsr() & 0x1f, SVC_MODE);
}

TEST_F(HypStub, BranchesInHypMode) {
  install_and_leave_hyp();
  cpu.set_reg(0, 0x1241);
  ASSERT_TRUE(cpu.run(cpu.address_of("hyp_stub_branch_in_hyp"), 0x1240));
  EXPECT_EQ(cpu.cpsr() & 0x3f, 0x20 | HYP_MODE);  // in Thumb state
}

TEST_F(HypStub, RefusesOtherCalls) {
  install_and_leave_hyp();
  const uint32_t hvc = cpu.address_of("hyp_stub_set_vector_base") + 8;
  cpu.set_reg(0, 2);
  cpu.set_reg(1, 0x1240);
  ASSERT_TRUE(cpu.run(hvc, hvc + 4));
  EXPECT_EQ(cpu.reg(0), 0x0badca11U);
  EXPECT_EQ(cpu.reg(1), 0x1240U);
  EXPECT_EQ(cpu.cp15[HVBAR], vectors);
}

TEST_F(HypStub, OtherExceptionsStopAtTheirVectors) {
  for (uint32_t offset = 0; offset < 0x20; offset += 4) {
    const auto stops = [&](uint32_t table) {
      return cpu.read(table + offset, 4) == le(0xeafffffe);
    };
    EXPECT_EQ(stops(vectors), offset != 0x14);
    EXPECT_EQ(stops(cpu.address_of("kernel_entry_hyp_vectors")), offset != 0x14 && offset != 0x08);
  }
}

}  // namespace
