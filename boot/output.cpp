#include "boot/output.h"

namespace boot {

// The empty statement keeps the compiler from dropping the calls or their argument.
[[gnu::noinline]] void output_char(char character) {
  asm volatile("" : : "r"(character));
}

void output_text(const char* text) {
  while (*text != '\0') output_char(*text++);
}

}  // namespace boot
