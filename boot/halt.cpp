#include "boot/halt.h"

#include "boot/output.h"

namespace boot {

void halt_with_message(const char* message) {
  output_text("\n\n");
  output_text(message);
  output_text("\n\n -- System halted");
  while (true) asm volatile("");  // C++ may assume that a loop without any effect ends
}

void report_division_by_zero() {
  halt_with_message("Attempting division by 0!");
}

void report_buffer_overflow(uint32_t, uint32_t, uint32_t) {
  halt_with_message("detected buffer overflow");
}

}  // namespace boot
