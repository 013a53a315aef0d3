#pragma once

#include <gtest/gtest.h>

#include "tests/support/boot_image.h"
#include "tests/support/machine.h"

enum class cpu_mode : uint32_t { svc = 0x13, hyp = 0x1a };

// What holds on every road: the whole kernel runs in ARM state, with MMU and data cache off.
inline kernel_report expect_kernel_entry(const machine& board, const boot_image& image,
                                         cpu_mode mode, uint32_t machine_type) {
  const kernel_report report = board.report();
  EXPECT_TRUE(board.read(report.address, image.kernel.size()) == image.kernel);
  EXPECT_EQ(report.r0, 0U);
  EXPECT_EQ(report.r1, machine_type);
  EXPECT_EQ(report.cpsr & 0x3f, static_cast<uint32_t>(mode));
  EXPECT_EQ(report.sctlr & 0x5, 0U);
  return report;
}
