// Numbers of a fixed byte order at any address: ARMv4 has no unaligned loads.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little);

inline uint16_t read_le16(const void* address) {
  const auto* bytes = static_cast<const uint8_t*>(address);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline uint32_t read_le32(const void* address) {
  const auto* bytes = static_cast<const uint8_t*>(address);
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

inline uint32_t read_be32(const void* address) {
  const auto* bytes = static_cast<const uint8_t*>(address);
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
         uint32_t{bytes[3]};
}
