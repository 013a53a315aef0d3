// The shipped image in QEMU, entered at its first byte.
#include "tests/machine/kernel_entry.h"
#include "tests/support/device_tree.h"

namespace {

constexpr uint32_t MACHINE_TYPE = 0x8e0;

// Larger than the image's code, and of an odd length.
boot_image usual_image() {
  return wrap(test_kernel(code_like(200'001)));
}

void expect_boot(machine& board, const boot_image& image, uint32_t load_address, uint32_t r2,
                 uint32_t ram_base, cpu_mode mode = cpu_mode::svc) {
  SCOPED_TRACE("loaded at " + hex(load_address));
  board.write(load_address, image.file);
  board.start_at(load_address, 0xbad, MACHINE_TYPE, r2);
  board.run();

  const kernel_report report = expect_kernel_entry(board, image, mode, MACHINE_TYPE);
  EXPECT_EQ(report.address, ram_base + 0x8000);
  EXPECT_EQ(report.r2, r2);
  EXPECT_EQ(report.cpsr & 0xc0, 0xc0U);
}

class Processor : public testing::TestWithParam<std::string> {};

TEST_P(Processor, BootsWithAndWithoutATree) {
  const boot_image image = usual_image();
  const uint32_t tree = 100 * MIB;
  const struct {
    uint32_t load_address;
    uint32_t r2;
    uint32_t ram_base;
  } cases[] = {
      {0, 0, 0},                             // moves, with the caches off
      {0, tree, 32 * MIB},                   // stays, with a load offset of 0
      {32 * MIB + 0x8000, tree, 32 * MIB},   // moves, with the caches on
      {130 * MIB + 4, tree + 4, 128 * MIB},  // a misaligned tree
  };
  for (const auto& [load_address, r2, ram_base] : cases) {
    machine board("none", GetParam());
    if (r2 != 0) board.write(r2, tree_with_ram(32 * MIB, 64 * MIB));
    expect_boot(board, image, load_address, r2, ram_base);
  }
}

INSTANTIATE_TEST_SUITE_P(BootLoader, Processor,
                         testing::Values("sa1100", "sa1110", "ti925t", "pxa270", "arm926", "arm946",
                                         "arm1026", "arm1136", "arm1176", "cortex-a7", "cortex-a8",
                                         "cortex-a9", "cortex-r5"));

struct virt_board {
  const char* name;
  const char* options;
  cpu_mode mode;
};

void PrintTo(const virt_board& value, std::ostream* out) {
  *out << value.name;
}

class Virt : public testing::TestWithParam<virt_board> {};

TEST_P(Virt, BootsFromAnyAddress) {
  const boot_image image = usual_image();
  const uint32_t ram_base = VIRT_RAM + 16 * MIB;
  const uint32_t kernel = ram_base + 0x8000;
  const uint32_t kernel_end = (kernel + static_cast<uint32_t>(image.kernel.size())) & ~31U;
  const uint32_t tree = VIRT_RAM + 200 * MIB;
  const uint32_t across_a_mib = ram_base + 400 * MIB - image.offset("build_flat_section_map");

  for (const uint32_t load_address :
       {kernel - 8 * MIB + 4, kernel - MIB, kernel - 0x9014, kernel, kernel + 0x1008,
        kernel_end - 0x1200, kernel_end - 0x1100, kernel + 400 * MIB, across_a_mib}) {
    machine board(GetParam().options, "cortex-a15");
    board.write(tree, tree_with_ram(ram_base, 128 * MIB));
    expect_boot(board, image, load_address, tree, ram_base, GetParam().mode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BootLoader, Virt,
    testing::Values(virt_board{"Svc", "virt", cpu_mode::svc},
                    virt_board{"HypGicV2", "virt,virtualization=on", cpu_mode::hyp},
                    virt_board{"HypGicV3", "virt,virtualization=on,gic-version=3", cpu_mode::hyp}));

// This high the cached window is empty, and the moved copy begins just below the next MiB.
TEST(BootLoader, MovesAcrossAMibAtTheTopOfTheAddressSpace) {
  const uint32_t guess = 0xf0000000;
  bytes kernel = test_kernel();
  kernel.resize(MIB - 0x8000 - 0x900 - 0x200);
  machine board("virt", "cortex-a15", 3072 * MIB);
  expect_boot(board, wrap(kernel), guess + 0x8000, 0, guess);
}

TEST(BootLoader, HandsOnAnR2ThatIsNoTree) {
  const uint32_t guess = VIRT_RAM + 128 * MIB;
  machine board("virt", "cortex-a15");
  board.write(guess + 8 * MIB, noise(1000));
  expect_boot(board, test_image(), guess + 9 * MIB, guess + 8 * MIB, guess);
}

TEST(BootLoader, BootsTheLargestKernel) {
  const uint32_t guess = VIRT_RAM + 128 * MIB;
  machine board("virt", "cortex-a15");
  expect_boot(board, wrap(largest_kernel()), guess + 0x8000, 0, guess);
}

}  // namespace
