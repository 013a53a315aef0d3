// Byte strings, and test data that is the same in every run.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using bytes = std::vector<uint8_t>;

bytes bytes_of(std::string_view text);
bytes bytes_at(const void* memory, size_t size);
bytes join(std::initializer_list<bytes> parts);
bytes slice(const bytes& whole, size_t offset, size_t size);

// The little-endian form of a number.
template <typename number>
bytes le(number value) {
  bytes result(sizeof value);
  std::memcpy(result.data(), &value, sizeof value);
  return result;
}

bytes words(std::initializer_list<uint32_t> values);
bytes with_word(const bytes& data, size_t offset, uint32_t word);

template <typename number = uint32_t>
number number_at(const bytes& data, size_t offset) {
  number value;
  std::memcpy(&value, slice(data, offset, sizeof value).data(), sizeof value);
  return value;
}

std::string hex(uint64_t value);

// Computed bit by bit, independently of the product's.
uint32_t reference_crc32(const bytes& data);

// Does not compress.
bytes noise(size_t size);

// Compresses like a program, with BL instructions, runs, and repeats from near and far.
bytes code_like(size_t size);
