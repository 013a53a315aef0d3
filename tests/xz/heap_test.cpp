/*
 * Pins down a heap that hands out ascending blocks aligned to 8 and otherwise only counts the live
 * ones. A release of null counts like any other, and the last one rewinds the heap to its base. A
 * request that runs into the limit gets null and shuts the heap until that rewind.
 */
#include "xz/heap.h"

#include <gtest/gtest.h>

#include "tests/support/xz_rig.h"
#include "tests/xz/messages.h"
#include "xz/stream_state.h"

namespace {

using namespace xz;

// The heap never touches its blocks, so any addresses will do.
void start_heap(uintptr_t base, uintptr_t size) {
  heap_base = base;
  heap_limit = base + size;
  heap_next = 0;
  heap_live_count = 0;
}

uintptr_t allocate(uint32_t size) {
  return reinterpret_cast<uintptr_t>(heap_alloc(size));
}

TEST(Heap, AlignsBlocksAndRewindsWithTheLastRelease) {
  start_heap(0x1004, 0x100);
  EXPECT_EQ(allocate(1), 0x1008U);
  EXPECT_EQ(allocate(0), 0x1010U);
  heap_release(nullptr);
  // The block of size 0 took no room, but it is live and needs a release of its own.
  EXPECT_EQ(allocate(1), 0x1010U);
  heap_release(nullptr);
  heap_release(nullptr);
  EXPECT_TRUE(heap_is_rewound());
}

TEST(Heap, StaysExhaustedAfterARefusal) {
  start_heap(0x1000, 0x100);
  EXPECT_EQ(allocate(0x80000000), 0U);  // refused without a trace
  EXPECT_EQ(allocate(8), 0x1000U);
  EXPECT_EQ(allocate(0xf8), 0U);  // would end exactly at the limit
  EXPECT_EQ(allocate(1), 0U);
  heap_release(nullptr);
  EXPECT_EQ(allocate(0xff), 0x1000U);
}

TEST(Heap, RefusesABlockThatWrapsAroundTheAddressSpace) {
  for (const uint32_t size : {0x1000U, 0x1001U, 0x7fffffffU, 0xffdU}) {
    // The base is 0x1000 below the end of the address space, so 0x1000 wraps to 0. 0xffd does not,
    // but aligning its end would.
    start_heap(UINTPTR_MAX - 0xfff, 0x800);
    EXPECT_EQ(allocate(size), 0U);
    EXPECT_EQ(allocate(8), 0U);
    EXPECT_EQ(allocate(0), 0U);
    EXPECT_EQ(heap_live_count, 0);
  }
}

TEST(Heap, TooSmallForTheDecoderIsReportedAndRewound) {
  const bytes stream = compress(bytes_of("abc"), "");
  const size_t first = sizeof(stream_decoder_state);
  for (const size_t heap_bytes : {first + 8, first + 1024}) {  // room for one record, and for two
    EXPECT_EQ(decode_whole(stream, 3, heap_bytes).message, NO_MEMORY);
  }
}

}  // namespace
