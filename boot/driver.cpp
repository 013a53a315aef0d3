// The decompression driver, which the join point calls once the address table is fixed up.
#include "boot/halt.h"
#include "boot/output.h"
#include "lib/byte_order.h"
#include "xz/decompress.h"
#include "xz/heap.h"

namespace boot {

// From image/payload.S.
extern "C" {
VIA_ADDRESS_TABLE extern const uint8_t payload_start[];
VIA_ADDRESS_TABLE extern const uint8_t payload_end[];
extern const uint8_t decompressed_size_word[sizeof(uint32_t)];
}

// Returns only with the whole kernel at `output`. Writes no more there than the size word says,
// which is the room that the start-up code has made.
extern "C" void run_decompression(uint8_t* output, uintptr_t heap_start, uintptr_t heap_end) {
  xz::heap_base = heap_start;
  xz::heap_limit = heap_end;

  output_text("Uncompressing Zerak...");
  const auto payload_bytes = static_cast<uint32_t>(payload_end - payload_start);
  const uint32_t room = read_le32(decompressed_size_word);
  if (xz::xz_decompress_to_buffer(payload_start, payload_bytes, output, room, halt_with_message) !=
      0) {
    halt_with_message("decompressor returned an error");
  }
  output_text(" done, booting the kernel.\n");
}

}  // namespace boot
