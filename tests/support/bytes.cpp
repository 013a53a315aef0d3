/*
 * Helpers that cut, join and patch byte strings, and generators whose output depends on nothing
 * but the size asked for. A failure can therefore be repeated, and two calls with the same size
 * can stand for the same data.
 */
#include "tests/support/bytes.h"

#include <random>
#include <sstream>
#include <stdexcept>

bytes bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

bytes bytes_at(const void* memory, size_t size) {
  const auto* first = static_cast<const uint8_t*>(memory);
  return {first, first + size};
}

bytes join(std::initializer_list<bytes> parts) {
  bytes whole;
  for (const bytes& part : parts) whole.insert(whole.end(), part.begin(), part.end());
  return whole;
}

// Throws if the range passes the end. number_at() leans on this for its bounds check.
bytes slice(const bytes& whole, size_t offset, size_t size) {
  if (offset + size > whole.size()) throw std::out_of_range("slice");
  return {whole.data() + offset, whole.data() + offset + size};
}

bytes words(std::initializer_list<uint32_t> values) {
  bytes result;
  for (const uint32_t value : values) result = join({result, le(value)});
  return result;
}

bytes with_word(const bytes& data, size_t offset, uint32_t word) {
  return join(
      {slice(data, 0, offset), le(word), slice(data, offset + 4, data.size() - offset - 4)});
}

std::string hex(uint64_t value) {
  std::ostringstream text;
  text << std::hex << value;
  return text.str();
}

uint32_t reference_crc32(const bytes& data) {
  uint32_t crc = 0xffffffff;
  for (const uint8_t byte : data) {
    crc ^= byte;
    // 0xedb88320 is the CRC-32 polynomial with its bits reversed. The product is zero unless the
    // bit shifted out is 1, so it replaces a branch. Empty data gives 0.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc % 2 * 0xedb88320);
  }
  return ~crc;
}

bytes noise(size_t size) {
  std::minstd_rand random(size + 1);
  bytes data(size);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random() >> 8);
  return data;
}

bytes code_like(size_t size) {
  std::minstd_rand random(size + 1);
  bytes data;
  // Everything is appended in whole words until the final cut, so data.size() / 4 is the index of
  // the next word.
  const auto append_word = [&](size_t word) {
    for (const uint8_t byte : le(static_cast<uint32_t>(word))) data.push_back(byte);
  };
  const auto repeat = [&](size_t reach, size_t words) {
    // At least one word back and at most `reach`, but never before the start. A distance shorter
    // than the copy reads bytes that the copy has just written, which makes a run.
    const size_t distance = 4 * (1 + random() % std::min(reach, data.size() / 4));
    for (size_t i = 0; i < 4 * words; ++i) data.push_back(data[data.size() - distance]);
  };

  // repeat() needs a word to copy: with empty data it would divide by zero.
  append_word(0xe92d4010);
  while (data.size() < size) {
    switch (random() % 8) {
      // BL holds a distance, so the position is subtracted from one of 16 fixed targets. For
      // target 128 at byte 400, word 100, that is 28. Calls to one target thus differ from place
      // to place, as in real code.
      case 0: append_word(0xeb000000 | ((random() % 16 * 64 - data.size() / 4) & 0xffffff)); break;
      case 1: repeat(4, 1); break;
      case 2: repeat(32, 1 + random() % 4); break;
      case 3: repeat(size, random() % 16 == 0 ? 90 : 2); break;
      // Half of the draws land here. The mask leaves six bits free, so there are 64 different
      // words.
      default: append_word(0xe5900000 | (random() & 0x3101c));
    }
  }
  // A long repeat can overshoot the size, and the size need not be a multiple of four.
  data.resize(size);
  return data;
}
