// Numbers in option texts. Nothing is an error here: no digits give 0, and too many wrap.
// Where `end` is not null it receives the position behind what was read.
#pragma once

#include <cstdint>

namespace efi {

constexpr uint32_t BASE_FROM_PREFIX = 0;  // "0x" for hexadecimal, "0" for octal
constexpr uint32_t OCTAL = 8;
constexpr uint32_t DECIMAL = 10;
constexpr uint32_t HEXADECIMAL = 16;

uint64_t parse_unsigned_number(const char* text, const char** end, uint32_t base);

int32_t parse_signed_number(const char* text, const char** end, uint32_t base);

// A number with an optional K, M, G, T, P or E for a power of 1024.
uint64_t parse_memory_size(const char* text, const char** end);

enum class list_element : uint32_t { none, last, before_comma, range_start };

// Reads one number of a list such as "1-5,7" into `value`, unless that is null. The cursor passes
// a comma behind it, but not a hyphen.
list_element parse_int_option(const char*& cursor, int32_t* value);

// Stores the numbers of such a list from values[1] on, and how many there are in values[0].
// With an `elements` of 0 they are only counted. Returns where the reading stopped.
const char* parse_int_list(const char* text, uint32_t elements, int32_t* values);

}  // namespace efi
