// The boot heap: a bump allocator that rewinds when its last block is released.
#pragma once

#include <cstdint>

#include "lib/address_table.h"

namespace xz {

extern "C" {
// The heap's owner sets the bounds before the first request.
VIA_ADDRESS_TABLE extern uintptr_t heap_base;
VIA_ADDRESS_TABLE extern uintptr_t heap_limit;  // exclusive

VIA_ADDRESS_TABLE extern uintptr_t heap_next;  // 0 stands for heap_base
VIA_ADDRESS_TABLE extern int32_t heap_live_count;
}

// Returns an uncleared block aligned to 8, or null. A request that does not fit leaves the heap
// exhausted until it rewinds.
[[nodiscard]] void* heap_alloc(uint32_t size);

// Only counts: no single block is ever used again.
void heap_release(void* block);

template <typename record>
[[nodiscard]] record* heap_alloc_record() {
  return static_cast<record*>(heap_alloc(sizeof(record)));
}

}  // namespace xz
