/*
 * Two ways to drive the decoder on a scratch heap: decode_whole() hands over the stream in one
 * call, decode_in_pieces() feeds it through small buffers until the result is final. A test_heap
 * points the heap's globals at its own memory and has to outlive the decoder, so both create it
 * first. In the one-call path, report() leaves the decoder's message in `reported`, which is then
 * compared with the status. Both end by requiring a rewound heap, and a broken requirement throws.
 */
#include "tests/support/xz_rig.h"

#include <memory>

#include "lib/alignment.h"
#include "tests/support/process.h"
#include "xz/branch_filter.h"
#include "xz/crc32.h"
#include "xz/decompress.h"
#include "xz/heap.h"
#include "xz/lzma2_state.h"
#include "xz/stream_decoder.h"

namespace {

using namespace xz;

// With the one byte that the heap never grants, so that a dictionary ends where the memory does.
constexpr size_t RECORDS_BYTES = align_up(sizeof(stream_decoder_state), 8) +
                                 align_up(sizeof(branch_filter_state), 8) +
                                 align_up(sizeof(lzma2_decoder_state), 8) + 1;

std::string reported;

void require(bool condition, const char* complaint) {
  if (!condition) throw std::logic_error(complaint);
}

void report(const char* message) {
  require(reported.empty(), "a second message");
  require(heap_live_count == 0, "a message while the decoder is alive");
  reported = message;
}

// Unlike a vector's data, never null.
std::unique_ptr<uint8_t[]> exact_copy(const uint8_t* data, size_t size) {
  auto copy = std::make_unique<uint8_t[]>(size);
  std::copy_n(data, size, copy.get());
  return copy;
}

}  // namespace

test_heap::test_heap(size_t size) : memory_(size, 0xa5) {
  heap_base = reinterpret_cast<uintptr_t>(memory_.data());
  heap_limit = heap_base + size;
  // Zero, not heap_base, is the state before the first allocation, so heap_is_rewound() is false
  // until the heap has been used.
  heap_next = 0;
  heap_live_count = 0;
}

bool heap_is_rewound() {
  return heap_live_count == 0 && heap_next == heap_base;
}

bytes compress(const bytes& content, const std::string& options) {
  const scratch_folder folder;
  // The options come last so that they can override the defaults: -T2 or --check=none wins over
  // what stands before it.
  output_of("xz -T1 --check=crc32 " + options + " " + shell_word(folder.put("data", content)));
  return read_file(folder / "data.xz");
}

entry_outcome decode_whole(const bytes& stream, size_t room, size_t heap_bytes) {
  const test_heap heap(heap_bytes);
  const auto input = exact_copy(stream.data(), stream.size());
  const auto output = std::make_unique<uint8_t[]>(room);

  reported.clear();
  const int32_t status = xz_decompress_to_buffer(input.get(), static_cast<uint32_t>(stream.size()),
                                                 output.get(), static_cast<uint32_t>(room), report);
  require(status == (reported.empty() ? 0 : -1), "the status and the message disagree");
  require(heap_is_rewound(), "the heap is not rewound");
  return {reported, {output.get(), output.get() + room}};
}

piece_outcome decode_in_pieces(const bytes& stream, const piece_plan& plan) {
  const test_heap heap(RECORDS_BYTES + plan.dictionary_heap_bytes);
  crc32_build_table();
  stream_decoder_state* decoder = stream_decoder_create(plan.mode, plan.dict_max);

  piece_outcome outcome = {decoder != nullptr ? RESULT_NEED_MORE : RESULT_OUT_OF_MEMORY, {}};
  const auto output = std::make_unique<uint8_t[]>(plan.output_piece);
  size_t consumed = 0;
  while (outcome.result == RESULT_NEED_MORE && outcome.output.size() <= plan.give_up_after) {
    // Zero once the stream is used up; a decoder that still wants input then answers
    // RESULT_STALLED, which ends the loop.
    const auto size = std::min(plan.input_piece, static_cast<uint32_t>(stream.size() - consumed));
    // A new buffer each round, so ASan also sees a decoder that reads through a pointer kept from
    // an earlier piece.
    const auto input = exact_copy(stream.data() + consumed, size);
    decode_io io = {input.get(), 0, size, output.get(), 0, plan.output_piece};

    outcome.result = xz_stream_decode(*decoder, io);
    consumed += io.input_pos;
    outcome.output.insert(outcome.output.end(), output.get(), output.get() + io.output_pos);
  }
  stream_decoder_release(decoder);
  require(heap_is_rewound(), "the heap is not rewound");
  return outcome;
}
