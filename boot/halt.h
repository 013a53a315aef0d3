// The one way to stop after a failure. It leaves mode, interrupt masks, caches and MMU as they are.
#pragma once

#include <cstdint>

#include "lib/address_table.h"

namespace boot {
extern "C" {

VIA_ADDRESS_TABLE [[noreturn]] void halt_with_message(const char* message);

// The link script hands these to libgcc and to libfdt. The arguments are ignored.
[[noreturn]] void report_division_by_zero();
[[noreturn]] void report_buffer_overflow(uint32_t, uint32_t, uint32_t);
}
}  // namespace boot
