#include "efi/firmware/console.h"
#include "efi/firmware/pages.h"
#include "efi/firmware/services.h"
#include "efi/kernel/area.h"
#include "tests/efi/checked_firmware.h"

namespace {

using namespace efi;

constexpr uint32_t RAM = fake_memory::RAM;

TEST(Pages, EndWithTheLastWholePageBelowTheLimit) {
  const std::tuple<uint32_t, uint32_t, const char*> cases[] = {
      {1, 0xffffffff, "pages fffff000+1000"},
      {0x1001, 0x20000fff, "pages 1ffff000+2000"},
      {0x1000, 0x20000000, "pages 1ffff000+1000"},
      {0xfffff001, 0xffffffff, "pages 0+100000000"},
  };
  for (const auto& [size, limit, pages] : cases) {
    checked<> firmware;
    firmware.memory.layout = {free_range(0, 0x200000000)};
    uint32_t address = 1;
    EXPECT_EQ(allocate_pages_below(size, address, limit), EFI_SUCCESS);
    EXPECT_THAT(firmware.take_allocations(), ElementsAre(pages));
    release_pages(0, address);
    release_pages(size, address);
    EXPECT_THAT(firmware.memory.pages, IsEmpty());
  }
}

TEST(Pages, LowestTakesTheFirstRangeWithRoom) {
  const auto fits = free_range(0x900000, 0x100000);
  const struct {
    std::vector<EFI_MEMORY_DESCRIPTOR> layout;
    uint32_t alignment;
    uint32_t min_address;
    std::optional<uint32_t> address;
  } cases[] = {
      {{free_range(0, 0x3000), fits}, 1, 0, 0},
      {{fits, free_range(0, 0x3000)}, 1, 0, 0x900000},
      {{free_range(0, 0x2000), runtime_range(0x10000, 9), free_range(0x20000, 0x9000, 0x100000),
        fits},
       1,
       0,
       0x900000},
      {{free_range(0, 0x5000), fits}, 1, 0x1001, 0x2000},
      {{free_range(0x1000, 0x11000), fits}, 0x10000, 0, 0x900000},
      {{free_range(0xffffd000, 0x9000)}, 1, 0, 0xffffd000},
      {{free_range(0xffffe000, 0x9000), free_range(0x200000000, 0x9000)}, 1, 0, {}},
  };
  for (const auto& [layout, alignment, min_address, expected] : cases) {
    checked<> firmware;
    firmware.memory.layout = layout;
    uint32_t address = 1;
    EXPECT_EQ(allocate_lowest_pages(0x2001, alignment, address, min_address),
              expected ? EFI_SUCCESS : EFI_NOT_FOUND);
    EXPECT_EQ(address, expected.value_or(1));
    if (expected) release_pages(0x3000, address);
  }
}

TEST(Pages, LowestGoesOnAfterARefusal) {
  checked<> firmware;
  firmware.memory.layout = {free_range(0x1000, 0x1000), free_range(0x8000, 0x1000)};
  firmware.fail("AllocatePages");
  uint32_t address = 0;
  EXPECT_EQ(allocate_lowest_pages(1, 1, address, 0), EFI_SUCCESS);
  EXPECT_THAT(firmware.take_allocations(), ElementsAre("pages 8000+1000"));

  firmware.memory.layout = {};  // the sizing call then succeeds
  EXPECT_EQ(allocate_lowest_pages(1, 1, address, 0), EFI_LOAD_ERROR);
}

TEST(Pages, AnImageMovesToItsPreferredOrTheLowestPlace) {
  checked<> firmware;
  const bytes image = noise(5000);
  uint32_t address = address_of(firmware.add_pool(image));
  EXPECT_EQ(move_image_to_pages(nullptr, 1, 1, RAM, 1, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(move_image_to_pages(&address, 0, 1, RAM, 1, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(move_image_to_pages(&address, 2, 1, RAM, 1, 0), EFI_INVALID_PARAMETER);

  EXPECT_EQ(move_image_to_pages(&address, 5000, 9000, RAM + 0x50000, 0x10000, RAM + 1),
            EFI_SUCCESS);
  EXPECT_EQ(move_image_to_pages(&address, 5000, 9000, RAM + 0x50000, 0x10000, RAM + 1),
            EFI_SUCCESS);
  EXPECT_EQ(move_image_to_pages(&address, 5000, 9000, RAM + 0x50000, 1, 0x70000000), EFI_NOT_FOUND);
  EXPECT_EQ(address, RAM + 0x10000);
  EXPECT_EQ(bytes_at(pointer_to(address), 5000), image);
  EXPECT_THAT(firmware.take_allocations(),
              ElementsAre("pages 40010000+3000", "pages 40050000+3000"));
  EXPECT_EQ(firmware.take_messages(), error("Failed to allocate usable memory for kernel."));
}

TEST(KernelArea, LiesAboveAnAlignedBase) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 0}, {0x80003000, 0x80000000}, {0x80004000, 0x80200000}, {0xfde00000, 0xfde00000}};
  for (const auto& [free_start, base] : cases) {
    checked<> firmware;
    firmware.memory.layout = {free_range(free_start, 0x2200000)};
    console_log_threshold = THRESHOLD_DEBUG;
    kernel_area area = {};
    EXPECT_EQ(reserve_kernel_area(area), EFI_SUCCESS);

    EXPECT_EQ(std::tuple(area.kernel_address, area.reserve_address, area.reserve_bytes),
              std::tuple(base + 0x8000, base + 0x3000, 0x2000000U));
    EXPECT_THAT(firmware.take_allocations(),
                ElementsAre("pages " + hex(base + 0x3000) + "+2000000"));
    EXPECT_EQ(firmware.take_messages(),
              (base > free_start
                   ? line("Free memory starts at 0x80004000, setting kernel_base to 0x80200000")
                   : "") +
                  line("DEBUG: image addr == 0x" + hex(base + 0x8000) + ", reserve_addr == 0x" +
                       hex(base + 0x3000)));
  }
}

}  // namespace
