// Measures the boot-loader road on QEMU's `virt` board with a Cortex-A15. With -icount, the generic
// timer counts executed instructions, and the test kernel reads it as it starts.
#include <algorithm>
#include <cstdio>

#include "image/layout.h"
#include "tests/support/boot_image.h"
#include "tests/support/device_tree.h"
#include "tests/support/machine.h"

namespace {

constexpr uint64_t INSTRUCTIONS_PER_TICK = 16;
constexpr uint8_t PAINT = 0xa5;
constexpr size_t SMALL_KERNEL_BYTES = 0x10000;

// Out of the way of the largest kernel, so the image does not move.
constexpr uint32_t RAM_BASE = VIRT_RAM + 2 * MIB;
constexpr uint32_t LOAD_ADDRESS = RAM_BASE + 64 * MIB;
constexpr uint32_t TREE = RAM_BASE + 128 * MIB;

// As many copies as fit in the largest kernel. Each has other operands, so that the encoder finds
// as much to match as in real code and does not just refer to the first copy.
bytes varied_copies(const bytes& code) {
  bytes copies;
  for (size_t copy = 0; copy < KERNEL_MAX_BYTES / code.size(); ++copy) {
    for (size_t i = 0; i < code.size(); ++i) {
      copies.push_back(static_cast<uint8_t>(i % 4 == 3 ? code[i] : code[i] ^ copy));
    }
  }
  return copies;
}

bool is_used(uint8_t byte) {
  return byte != PAINT;
}

void measure(const char* name, const bytes& code) {
  const boot_image image = wrap(test_kernel(code));
  const uint32_t stack_top = LOAD_ADDRESS + image.offset("STACK_TOP_OFFSET");

  machine board("virt", "cortex-a15");
  board.add_options("-icount shift=0,sleep=off");
  board.write(LOAD_ADDRESS, image.file);
  board.write(stack_top - STACK_BYTES, bytes(STACK_BYTES + DECODER_HEAP_BYTES, PAINT));
  board.write(TREE, tree_with_ram(RAM_BASE, 256 * MIB));
  board.start_at(LOAD_ADDRESS, 0, 0, TREE);
  board.run();

  const kernel_report report = board.report();
  if (board.read(report.address, image.kernel.size()) != image.kernel) {
    throw std::runtime_error("the kernel arrived damaged");
  }
  const bytes stack = board.read(stack_top - STACK_BYTES, STACK_BYTES);
  const bytes heap = board.read(stack_top, DECODER_HEAP_BYTES);
  const uint64_t instructions = report.ticks * INSTRUCTIONS_PER_TICK;
  std::printf("%-8s %12zu %12zu %14lu %9.1f %15u %7td %7td\n", name, image.kernel.size(),
              image.file.size(), instructions,
              static_cast<double>(instructions) / static_cast<double>(image.kernel.size()),
              image.offset("payload_start"),
              heap.rend() - std::find_if(heap.rbegin(), heap.rend(), is_used),
              stack.end() - std::find_if(stack.begin(), stack.end(), is_used));
  std::fflush(stdout);
}

}  // namespace

int main() try {
  std::printf("%-8s %12s %12s %14s %9s %15s %7s %7s\n", "kernel", "its bytes", "image bytes",
              "instructions", "per byte", "before payload", "heap", "stack");
  const bytes code = read_file(U_BOOT);
  measure("small", slice(code, 0, SMALL_KERNEL_BYTES));
  measure("middle", code);
  measure("large", varied_copies(code));
} catch (const std::exception& failure) {
  std::fprintf(stderr, "error: %s\n", failure.what());
  return 1;
}
