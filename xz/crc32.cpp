/*
 * Computes the CRC-32 through a 256-entry table, one table step per byte, with whole words loaded
 * at aligned addresses. crc32_build_table fills the shared crc32_table that crc32_accumulate
 * reads. An accumulate takes single bytes up to a word boundary, then words, then the rest: 9
 * bytes from an address 2 past a boundary go as 2, 4 and 3.
 */
#include "xz/crc32.h"

#include "lib/alignment.h"
#include "lib/byte_order.h"
#include "lib/optimizer.h"

namespace xz {

uint32_t crc32_table[CRC32_TABLE_ENTRIES];

namespace {

constexpr uint32_t REFLECTED_POLYNOMIAL = 0xedb88320;
constexpr uint32_t WORD_BYTES = sizeof(uint32_t);

// Divides the lowest byte out of the remainder.
uint32_t shift_byte_out(uint32_t remainder) {
  return crc32_table[static_cast<uint8_t>(remainder)] ^ (remainder >> 8);
}

uint32_t add_byte(uint32_t remainder, uint8_t byte) {
  return shift_byte_out(remainder ^ byte);
}

// One load serves four bytes.
uint32_t add_word(uint32_t remainder, const uint8_t* aligned_word) {
  remainder ^= read_le32(__builtin_assume_aligned(aligned_word, WORD_BYTES));
  repeat<loop::fast>(WORD_BYTES, [&](uint32_t) { remainder = shift_byte_out(remainder); });
  return remainder;
}

}  // namespace

void crc32_build_table() {
  for (uint32_t byte = 0; byte < CRC32_TABLE_ENTRIES; ++byte) {
    uint32_t remainder = byte;
    for (uint32_t bit = 0; bit < 8; ++bit) {
      // Byte 0x80 is shifted down to 1 in seven rounds, and the eighth makes its entry 0xedb88320.
      remainder = (remainder >> 1) ^ ((remainder & 1) != 0 ? REFLECTED_POLYNOMIAL : 0);
    }
    crc32_table[byte] = remainder;
  }
}

uint32_t crc32_accumulate(const void* data, uint32_t length, uint32_t crc) {
  const auto* next = static_cast<const uint8_t*>(data);
  // Undoes the final inversion of the previous call, so that a CRC can be continued; 0 gives the
  // all-ones start.
  uint32_t remainder = ~crc;

  for (; length != 0 && !is_aligned(reinterpret_cast<uintptr_t>(next), WORD_BYTES); --length) {
    remainder = add_byte(remainder, *next++);
  }
  const uint8_t* const words_end = next + align_down(length, WORD_BYTES);
  for (; next != words_end; next += WORD_BYTES) remainder = add_word(remainder, next);
  for (length %= WORD_BYTES; length != 0; --length) remainder = add_byte(remainder, *next++);
  return ~remainder;
}

}  // namespace xz
