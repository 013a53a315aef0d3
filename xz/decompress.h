// The decompressor's entry.
#pragma once

#include <cstdint>

namespace xz {

using error_routine = void (*)(const char* message);

// Decodes the .xz stream at `input` into at most `output_size` bytes at `output`, and returns 0.
// Otherwise it calls `error_callback` once and returns -1. Nothing behind the stream is read.
// The working memory comes from the boot heap, which is rewound before anything is reported.
[[nodiscard]] int32_t xz_decompress_to_buffer(const uint8_t* input, uint32_t input_size,
                                              uint8_t* output, uint32_t output_size,
                                              error_routine error_callback);

}  // namespace xz
