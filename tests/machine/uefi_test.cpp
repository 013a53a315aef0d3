// The shipped image under real UEFI firmware.
#include <gmock/gmock.h>
#include <libfdt.h>

#include "tests/machine/uefi_board.h"
#include "tests/support/device_tree.h"

namespace {

using testing::HasSubstr;

// The number that UEFI gives to the memory type EfiLoaderData.
constexpr uint32_t LOADER_DATA = 2;

class Firmware : public testing::TestWithParam<firmware_kind> {
 protected:
  // The callers loop over the result, and a loop over nothing would pass, so an empty list counts
  // as a failure here.
  [[nodiscard]] std::vector<memory_region> runtime_regions() const {
    std::vector<memory_region> regions = board.memory_map();
    std::erase_if(regions, [](const memory_region& region) { return !region.runtime; });
    EXPECT_FALSE(regions.empty());
    return regions;
  }

  uefi_board board{GetParam()};
};

TEST_P(Firmware, LeavesTheKernelAllThatItNeeds) {
  const bool hyp = GetParam() == firmware_kind::u_boot_in_hyp;
  // The odd length makes the kernel end in the middle of a word.
  board.boot(wrap(test_kernel(code_like(300'001))), "root=/dev/vda a=b");
  EXPECT_THAT(board.console(), HasSubstr("EFI stub: Booting Zerak Kernel...\r"));
  EXPECT_THAT(board.console(),
              HasSubstr(hyp ? "in HYP mode with MMU enabled" : "in SVC mode with MMU enabled"));

  const bytes tree = board.tree();
  EXPECT_EQ(property_of(tree, "/chosen", "bootargs"), text_value("root=/dev/vda a=b"));
  EXPECT_TRUE(property_of(tree, "/cpus", "#address-cells"));
  EXPECT_EQ(fdt_num_mem_rsv(tree.data()), 0);

  const kernel_report report = board.report();
  EXPECT_EQ(report.address % 0x200000, 0x8000U);
  // The span runs from 0x5000 bytes below the kernel to the last byte of the largest one,
  // 0x1ffb000 bytes long. Both of its ends and the tree must be marked as loader data.
  for (const uint32_t address : {report.address - 0x5000, report.address + 0x1ffafff, report.r2}) {
    EXPECT_EQ(board.type_at(address), LOADER_DATA);
  }

  // The regions are expected in ascending order from this address. The subtraction is unsigned, so
  // a region that begins below `next` wraps to a huge gap and fails the check as an overlap.
  uint64_t next = 0x20000000;
  for (const memory_region& region : runtime_regions()) {
    EXPECT_LT(region.virtual_address - next, 0x200000U);
    // Physical and virtual address agree in their low 16 bits, so a region could be mapped with
    // pages of up to 64 KiB.
    EXPECT_EQ(region.virtual_address % 0x10000, region.physical % 0x10000);
    next = region.virtual_address + region.size;
  }

  // The map itself starts behind 24 bytes of header, and the tree must point to the map, not to
  // the table.
  EXPECT_EQ(board.table(MEMORY_MAP_TABLE).value() + 24,
            number_of(tree, "/chosen", "zerak,uefi-mmap-start"));
  EXPECT_EQ(board.read(board.table(MEMRESERVE_TABLE).value(), 16), bytes(16));
  const uint32_t cpu_state = board.table(CPU_STATE_TABLE).value();
  // Two pairs of CPSR and SCTLR, 8 bytes apart. The low five bits of the CPSR are the mode, 0x1a
  // for HYP and 0x13 for SVC, and bit 0 of the SCTLR tells that the MMU is on.
  for (const uint32_t entry_or_exit : {cpu_state, cpu_state + 8}) {
    EXPECT_EQ(board.word_at(entry_or_exit) & 0x1f, hyp ? 0x1aU : 0x13U);
    EXPECT_EQ(board.word_at(entry_or_exit + 4) & 1, 1U);
  }
  EXPECT_FALSE(board.table(INITRD_TABLE));
}

TEST_P(Firmware, KeepsPhysicalAddressesWithNovamap) {
  // Here "quiet" is tested along with "novamap": it has to silence the stub's messages.
  board.boot(test_image(), "efi=novamap quiet");
  EXPECT_THAT(board.console(), testing::Not(HasSubstr("EFI stub")));
  for (const memory_region& region : runtime_regions()) {
    EXPECT_EQ(region.virtual_address, region.physical);
  }
  EXPECT_TRUE(board.table(MEMRESERVE_TABLE));
}

INSTANTIATE_TEST_SUITE_P(Uefi, Firmware,
                         testing::Values(firmware_kind::edk2, firmware_kind::u_boot,
                                         firmware_kind::u_boot_in_hyp));

TEST(Uefi, TheLargestKernelFitsItsArea) {
  uefi_board(firmware_kind::edk2).boot(wrap(largest_kernel()), "");
}

}  // namespace
