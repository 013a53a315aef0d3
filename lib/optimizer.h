// Hints for the few loops in which every instruction counts. None of them emits any code.
#pragma once

#define EXPANDED [[gnu::always_inline]] inline

// Has the value computed here, and not moved into a later branch or merged with later arithmetic.
template <typename T>
EXPANDED T opaque(T value) {
  asm("" : "+r"(value));
  return value;
}

// Keeps a rare block behind its branch, where conditional instructions would cost every pass.
EXPANDED void keep_as_branch() {
  asm volatile("");
}
