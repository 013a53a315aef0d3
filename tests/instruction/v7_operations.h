// What the cache routines do on the rig's own processor, in the notation of its trace.
#pragma once

#include "tests/support/processor_rig.h"

const std::string V7_BARRIERS = "c7,c10,4 c7,c5,0 c7,c10,4 c7,c5,4 ";
const std::string V7_WRITEBACK_WHILE_OFF = "c1,c0,0? " + V7_BARRIERS;

inline std::string v7_enable(uint32_t table) {
  return "c1,c0,0? c7,c10,4 c8,c7,0 c1,c0,0? c2,c0,2? c2,c0,0=" + hex(table) +
         " c3,c0,0=fffffffd c2,c0,2 c7,c5,4 c1,c0,0=40503d c1,c0,0? c7,c5,4 ";
}

inline std::string v7_writeback(uint32_t start, size_t size) {
  std::string trace = "c1,c0,0? ";
  for (uint64_t line = start & ~63U; line < start + size; line += 64) {
    trace += "c7,c14,1=" + hex(static_cast<uint32_t>(line)) + " ";
  }
  return trace + V7_BARRIERS;
}

inline std::string v7_disable(uint32_t control = 0x405038) {
  return "c1,c0,0? c1,c0,0=" + hex(control) + " c8,c7,0 c7,c5,6 c7,c10,4 c7,c5,4 ";
}
