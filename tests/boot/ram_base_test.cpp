#include "boot/ram_base.h"

#include <gtest/gtest.h>

#include "tests/support/device_tree.h"

namespace {

using properties = std::vector<tree_property>;

constexpr uint32_t GUESS = 0x18000123;  // not aligned, to show that it is never rounded

properties operator+(properties first, const properties& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

properties memory(const bytes& banks, const char* node = "/memory", const char* type = "memory") {
  return {{node, "device_type", text_value(type)}, {node, "reg", banks}};
}

properties cell_counts(uint32_t address, uint32_t size) {
  return {{"/", "#address-cells", cells({address})}, {"/", "#size-cells", cells({size})}};
}

properties usable_range(const bytes& range) {
  return {{"/chosen", "zerak,usable-memory-range", range}};
}

properties usable_memory(const bytes& banks) {
  return {{"/memory", "zerak,usable-memory", banks}};
}

TEST(RamBase, FollowsTheTree) {
  const bytes bank = cells({0x40000000, 0x10000000});
  const bytes higher = cells({0x80000000, 0x10000000});
  const bytes around_guess = cells({0x10000000, 0x10000000});
  const struct {
    const char* what;
    properties tree;
    uint32_t base;
  } cases[] = {
      {"no memory", {}, GUESS},
      {"one bank", memory(bank), 0x40000000},
      {"bank at 0", memory(cells({0, 0x1000})), 0},
      {"rounded up", memory(cells({0x60000001, 0x10000000})), 0x60200000},
      {"highest base", memory(cells({0xffe00000, 0x1000})), 0xffe00000},
      {"no base above", memory(cells({0xffe00001, 0x1000})), GUESS},
      {"guess in a bank", memory(join({cells({0, 1}), around_guess})), GUESS},
      {"bank ends at the guess", memory(cells({0x18000000, 0x123})), 0x18000000},
      {"bank begins at the guess", memory(cells({GUESS, 1})), GUESS},
      {"lowest first", memory(bank, "/a") + memory(higher, "/b"), 0x40000000},
      {"lowest last", memory(higher, "/a") + memory(bank, "/b"), 0x40000000},
      {"deep node", properties{{"/soc", "x", {1}}} + memory(bank, "/soc/ram"), 0x40000000},
      {"empty bank", memory(join({cells({0x20000000, 0}), bank})), 0x40000000},
      {"incomplete entry", memory(join({bank, cells({0x20000000}), {0, 0, 1}})), 0x40000000},
      {"other type", memory(bank, "/a", "Memory") + memory(bank, "/b", "memory-bus"), GUESS},
      {"no banks", {{"/memory", "device_type", text_value("memory")}}, GUESS},
      {"usable memory", memory(bank) + usable_memory(higher), 0x80000000},
      {"no usable memory", memory(bank) + usable_memory({}), GUESS},

      {"two cells", cell_counts(2, 2) + memory(cells({0, 0x80000000, 1, 0})), 0x80000000},
      {"end above 4 GiB", cell_counts(1, 2) + memory(cells({0x10000000, 1, 0})), GUESS},
      {"bank above 4 GiB", cell_counts(2, 1) + memory(cells({1, 0, 1, 0, 0x80000000, 1})),
       0x80000000},
      {"no size cells", cell_counts(1, 0) + memory(bank), GUESS},
      {"three address cells", cell_counts(3, 1) + memory(join({cells({0, 0}), bank})), GUESS},
      {"short cell count", properties{{"/", "#size-cells", {0, 0, 2}}} + memory(bank), 0x40000000},

      {"range clips", memory(bank) + usable_range(cells({0x48000000, 1})), 0x48000000},
      {"range around", memory(bank) + usable_range(cells({0, 0xf0000000})), 0x40000000},
      {"range beats guess", memory(around_guess) + usable_range(around_guess), 0x10000000},
      {"range touches", memory(bank) + usable_range(cells({0x50000000, 1})), GUESS},
      {"bank above the range", memory(bank) + usable_range(cells({0x30000000, 0x10000000})), GUESS},
      {"empty range", memory(bank) + usable_range(cells({0x48000000, 0})), GUESS},
      {"short range", memory(bank) + usable_range(cells({0x48000000})), 0x40000000},
      {"range above 4 GiB",
       cell_counts(2, 1) + memory(join({cells({0}), bank})) +
           usable_range(join({cells({1}), bank})),
       GUESS},
  };
  for (const auto& [what, tree, base] : cases) {
    EXPECT_EQ(boot::ram_base_from_devicetree(GUESS, make_tree(tree).data()), base) << what;
  }
}

TEST(RamBase, GuessesWithoutAUsableTree) {
  const bytes tree = tree_with_ram(0x40000000, 0x10000000);
  const bytes misaligned = join({bytes(4), tree});
  const bytes little_endian = with_word(tree, 0, 0xd00dfeed);
  const bytes only_magic = join({cells({0xd00dfeed}), bytes(36)});

  EXPECT_EQ(boot::ram_base_from_devicetree(GUESS, tree.data()), 0x40000000U);
  EXPECT_EQ(boot::ram_base_from_devicetree(GUESS, nullptr), GUESS);
  EXPECT_EQ(boot::ram_base_from_devicetree(GUESS, misaligned.data() + 4), GUESS);
  EXPECT_EQ(boot::ram_base_from_devicetree(GUESS, little_endian.data()), GUESS);
  EXPECT_EQ(boot::ram_base_from_devicetree(GUESS, only_magic.data()), GUESS);
}

TEST(RamBase, NeedsOnlyTheStructureBlockAligned) {
  const bytes tree = tree_with_ram(0x40000000, 0x10000000);
  for (const uint32_t gap : {1U, 2U, 4U}) {
    EXPECT_EQ(boot::ram_base_from_devicetree(GUESS, with_gaps(tree, gap, 0).data()),
              gap == 4 ? 0x40000000 : GUESS);
  }
}

TEST(RamBase, ComesBackFromAnyDamagedTree) {
  for (const bytes& tree :
       damaged_copies(make_tree(cell_counts(1, 1) + memory(cells({0x40000000, 0x1000}))))) {
    const uint32_t base = boot::ram_base_from_devicetree(GUESS, tree.data());
    EXPECT_TRUE(base == GUESS || base % 0x200000 == 0);
  }
}

}  // namespace
