// Hints for the few loops in which every instruction counts.
#pragma once

#include <cstdint>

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

enum class loop { small, fast };

// Calls `step` with each number below `count`. A fast loop is unrolled, and takes a constant count.
template <loop KIND, typename action>
EXPANDED void repeat(uint32_t count, action step) {
  if constexpr (KIND == loop::fast) {
#pragma GCC unroll 8
    for (uint32_t i = 0; i < count; ++i) step(i);
  } else {
    for (uint32_t i = 0; i < count; ++i) step(i);
  }
}
