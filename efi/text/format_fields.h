// The output side of the formatter: one value, laid out as its conversion asks.
#pragma once

#include <cstdint>

namespace efi {

// `count` goes on beyond `size`; what lies there is not stored.
struct text_sink {
  char* buffer;
  uint32_t size;
  uint32_t count;
};

constexpr uint32_t NO_PRECISION = UINT32_MAX;

struct field_format {
  bool left_justify;
  bool zero_fill;
  bool plus_sign;
  bool space_sign;
  bool alternate_form;
  uint32_t width;
  uint32_t precision;
};

void put_byte(text_sink& sink, char byte);

void put_signed(text_sink& sink, const field_format& format, int64_t value);

// `conversion` is one of o, u, x, X and p.
void put_unsigned(text_sink& sink, const field_format& format, char conversion, uint64_t value);

void put_character(text_sink& sink, const field_format& format, char character);

// Either text may be null. The precision counts bytes of output, and nothing is read beyond it.
void put_text(text_sink& sink, const field_format& format, const char* text);
void put_utf16_text(text_sink& sink, const field_format& format, const char16_t* text);

}  // namespace efi
