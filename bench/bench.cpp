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

constexpr double INSTRUCTIONS_PER_BYTE_BUDGET = 85;
constexpr uint32_t BEFORE_PAYLOAD_BUDGET = 64 * 1024;
constexpr int HEAP_BUDGET = 32 * 1024;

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

struct figures {
  size_t kernel_bytes;
  size_t image_bytes;
  uint64_t instructions;
  uint32_t before_payload;
  ptrdiff_t heap;
  ptrdiff_t stack;
};

figures measure(const bytes& code) {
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
  return {image.kernel.size(),
          image.file.size(),
          report.ticks * INSTRUCTIONS_PER_TICK,
          image.offset("payload_start"),
          heap.rend() - std::find_if(heap.rbegin(), heap.rend(), is_used),
          stack.end() - std::find_if(stack.begin(), stack.end(), is_used)};
}

double per_byte(const figures& run) {
  return static_cast<double>(run.instructions) / static_cast<double>(run.kernel_bytes);
}

void print_row(const char* name, const figures& run) {
  std::printf("%-8s %12zu %12zu %14lu %9.1f %15u %7td %7td\n", name, run.kernel_bytes,
              run.image_bytes, run.instructions, per_byte(run), run.before_payload, run.heap,
              run.stack);
  std::fflush(stdout);
}

bool is_within_budget(const figures& run) {
  return per_byte(run) <= INSTRUCTIONS_PER_BYTE_BUDGET &&
         run.before_payload <= BEFORE_PAYLOAD_BUDGET && run.heap < HEAP_BUDGET &&
         run.stack < STACK_BYTES;
}

}  // namespace

int main() try {
  std::printf("%-8s %12s %12s %14s %9s %15s %7s %7s\n", "kernel", "its bytes", "image bytes",
              "instructions", "per byte", "before payload", "heap", "stack");
  const bytes code = read_file(U_BOOT);
  print_row("small", measure(slice(code, 0, SMALL_KERNEL_BYTES)));
  const figures middle = measure(code);
  print_row("middle", middle);
  print_row("large", measure(varied_copies(code)));

  std::printf("%-49s %9.1f %15u %7d %7d\n", "budget for the middle one",
              INSTRUCTIONS_PER_BYTE_BUDGET, BEFORE_PAYLOAD_BUDGET, HEAP_BUDGET, STACK_BYTES);
  if (!is_within_budget(middle)) throw std::runtime_error("the image is over its budget");
} catch (const std::exception& failure) {
  std::fprintf(stderr, "error: %s\n", failure.what());
  return 1;
}
