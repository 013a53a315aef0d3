#include "efi/text/format.h"

#include <algorithm>

#include "efi/text/characters.h"
#include "efi/text/format_fields.h"
#include "efi/text/numbers.h"

namespace efi {
namespace {

enum class modifier { none, hh, h, l, ll };

bool read_flag(char flag, field_format& format) {
  switch (flag) {
    case '-': format.left_justify = true; return true;
    case '0': format.zero_fill = true; return true;
    case '+': format.plus_sign = true; return true;
    case ' ': format.space_sign = true; return true;
    case '#': format.alternate_form = true; return true;
    default: return false;
  }
}

int32_t read_format_number(const char*& cursor, va_list& arguments) {
  if (skip_prefix(cursor, '*')) return va_arg(arguments, int);
  return static_cast<int32_t>(parse_unsigned_number(cursor, &cursor, DECIMAL));
}

field_format read_field_format(const char*& cursor, va_list& arguments) {
  field_format format = {};
  while (read_flag(*cursor, format)) ++cursor;

  const int32_t width = read_format_number(cursor, arguments);
  format.width = static_cast<uint32_t>(width);
  if (width < 0) {
    format.left_justify = true;
    format.width = -format.width;
  }

  const int32_t precision = skip_prefix(cursor, '.') ? read_format_number(cursor, arguments) : -1;
  format.precision = precision < 0 ? NO_PRECISION : static_cast<uint32_t>(precision);
  if (format.left_justify || precision >= 0) format.zero_fill = false;
  return format;
}

modifier read_modifier(const char*& cursor) {
  if (skip_prefix(cursor, 'h')) return skip_prefix(cursor, 'h') ? modifier::hh : modifier::h;
  if (skip_prefix(cursor, 'l')) return skip_prefix(cursor, 'l') ? modifier::ll : modifier::l;
  return modifier::none;
}

int64_t take_signed(modifier length, va_list& arguments) {
  if (length == modifier::ll) return va_arg(arguments, int64_t);
  const int value = va_arg(arguments, int);
  if (length == modifier::hh) return static_cast<int8_t>(value);
  return length == modifier::h ? static_cast<int16_t>(value) : value;
}

uint64_t take_unsigned(modifier length, va_list& arguments) {
  if (length == modifier::ll) return va_arg(arguments, uint64_t);
  const unsigned value = va_arg(arguments, unsigned);
  if (length == modifier::hh) return static_cast<uint8_t>(value);
  return length == modifier::h ? static_cast<uint16_t>(value) : value;
}

void convert_character(text_sink& sink, field_format format, modifier length, int character) {
  if (length != modifier::l) return put_character(sink, format, static_cast<char>(character));

  const char16_t text[] = {static_cast<char16_t>(character), 0};
  format.precision = NO_PRECISION;
  put_utf16_text(sink, format, text);
}

void convert_text(text_sink& sink, const field_format& format, modifier length, const void* text) {
  if (length != modifier::l) return put_text(sink, format, static_cast<const char*>(text));
  put_utf16_text(sink, format, static_cast<const char16_t*>(text));
}

// Formats what follows a percent sign. False for a conversion that is not supported.
bool convert(text_sink& sink, const char*& cursor, va_list& arguments) {
  const field_format format = read_field_format(cursor, arguments);
  const modifier length = read_modifier(cursor);
  switch (const char conversion = *cursor++) {
    case 'c': convert_character(sink, format, length, va_arg(arguments, int)); return true;
    case 's': convert_text(sink, format, length, va_arg(arguments, const void*)); return true;
    case 'd':
    case 'i': put_signed(sink, format, take_signed(length, arguments)); return true;
    case 'o':
    case 'u':
    case 'x':
    case 'X': put_unsigned(sink, format, conversion, take_unsigned(length, arguments)); return true;
    case 'p':
      put_unsigned(sink, format, conversion, static_cast<uint32_t>(va_arg(arguments, uintptr_t)));
      return true;
    default: return false;
  }
}

}  // namespace

int vsnprintf(char* buffer, uint32_t size, const char* format, va_list arguments) {
  va_list rest;  // unlike a parameter, this can be passed by reference everywhere
  va_copy(rest, arguments);

  text_sink sink = {buffer, size, 0};
  while (*format != '\0') {
    const char byte = *format++;
    if (byte != '%' || skip_prefix(format, '%')) {
      put_byte(sink, byte);
    } else if (!convert(sink, format, rest)) {
      break;
    }
  }
  va_end(rest);

  if (size != 0) buffer[std::min(sink.count, size - 1)] = '\0';
  return static_cast<int>(sink.count);
}

int snprintf(char* buffer, uint32_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int count = efi::vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return count;
}

}  // namespace efi
