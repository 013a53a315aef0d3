// The hand-over with the MMU off, which neither firmware produces, entered directly.
#include "tests/machine/kernel_entry.h"

namespace {

TEST(HandOver, BootsWithTheMmuOff) {
  const boot_image image = wrap(test_kernel(code_like(50'000)));
  const uint32_t kernel = VIRT_RAM + 2 * MIB + 0x8000;
  const uint32_t load_address = VIRT_RAM + 400 * MIB;
  const uint32_t tree = VIRT_RAM + 300 * MIB;

  for (const cpu_mode mode : {cpu_mode::svc, cpu_mode::hyp}) {
    machine board(mode == cpu_mode::hyp ? "virt,virtualization=on" : "virt", "cortex-a15");
    board.write(load_address, image.file);
    board.start_at(load_address + image.offset("firmware_handover_entry"), kernel, tree, 1000);
    board.run();

    const kernel_report report = expect_kernel_entry(board, image, mode, 0xffffffff);
    EXPECT_EQ(report.address, kernel);
    EXPECT_EQ(report.r2, tree);
    EXPECT_EQ(board.read(kernel - 0x4000, 4), le(0xc12));  // it has built a map of its own
  }
}

}  // namespace
