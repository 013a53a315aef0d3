// Drives the decoder with buffers of the exact size, so that ASan sees any step outside them.
#pragma once

#include <string>

#include "tests/support/bytes.h"
#include "xz/decode_io.h"

constexpr uint32_t SINGLE_CALL_HEAP_BYTES = 32 * 1024;

// Makes `size` dirty bytes the boot heap, as freshly started.
class test_heap {
 public:
  explicit test_heap(size_t size);

 private:
  bytes memory_;
};

bool heap_is_rewound();

// The output of the real xz command.
bytes compress(const bytes& content, const std::string& options);

// Both decoders throw if the heap is not rewound afterwards.
struct entry_outcome {
  std::string message;  // empty on success
  bytes output;         // the whole room
};
entry_outcome decode_whole(const bytes& stream, size_t room,
                           size_t heap_bytes = SINGLE_CALL_HEAP_BYTES);

struct piece_plan {
  xz::decode_mode mode;
  uint32_t input_piece;
  uint32_t output_piece;
  uint32_t dict_max = 4096;
  uint32_t dictionary_heap_bytes = dict_max;
  size_t give_up_after = SIZE_MAX;  // bytes of output
};
struct piece_outcome {
  xz::result result;
  bytes output;
};
piece_outcome decode_in_pieces(const bytes& stream, const piece_plan& plan);
