// The CRC-32 of the .xz format.
#pragma once

#include <cstdint>

#include "lib/address_table.h"

namespace xz {

constexpr uint32_t CRC32_BYTES = 4;
constexpr uint32_t CRC32_TABLE_ENTRIES = 256;

extern "C" {
VIA_ADDRESS_TABLE extern uint32_t crc32_table[CRC32_TABLE_ENTRIES];
}

// Must run before the first crc32_accumulate. The table is computed to keep it out of the file.
void crc32_build_table();

// Continues `crc` over the bytes; 0 starts a new one.
uint32_t crc32_accumulate(const void* data, uint32_t length, uint32_t crc);

}  // namespace xz
