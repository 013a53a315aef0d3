/*
 * Hands out memory by moving heap_next upwards, and counts the live blocks so that the release of
 * the last one moves it back to heap_base.
 */
#include "xz/heap.h"

#include "lib/alignment.h"

namespace xz {

uintptr_t heap_base;
uintptr_t heap_limit;
uintptr_t heap_next;
int32_t heap_live_count;

constexpr uintptr_t BLOCK_ALIGNMENT = 8;

void* heap_alloc(uint32_t size) {
  if (size > INT32_MAX) return nullptr;

  const uintptr_t first_free = heap_next != 0 ? heap_next : heap_base;
  const uintptr_t start = align_up(first_free, BLOCK_ALIGNMENT);
  const uintptr_t end = start + size;
  const bool wraps = end < first_free;

  heap_next = wraps ? UINTPTR_MAX : end;
  // The end must stay below heap_limit, so a block that would end exactly there is refused.
  if (wraps || end > heap_limit - 1) return nullptr;

  ++heap_live_count;
  return reinterpret_cast<void*>(start);
}

void heap_release(void* /*block*/) {
  if (--heap_live_count == 0) heap_next = heap_base;
}

}  // namespace xz
