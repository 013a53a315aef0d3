#include "efi/firmware/console.h"

#include "efi/firmware/services.h"
#include "efi/text/format.h"
#include "efi/text/unicode.h"

namespace efi {

int32_t console_log_threshold = THRESHOLD_DEFAULT;

namespace {

constexpr uint32_t PIECE_UNITS = 126;  // a piece goes out once it has this many
constexpr uint32_t MESSAGE_BYTES = 256;

constexpr char LEVEL_MARK = '\001';
constexpr char EXPLICITLY_NO_LEVEL = 'c';
constexpr int32_t NO_LEVEL = -1;

// Stores one unit or two, and returns the place behind them.
char16_t* append_character(char16_t* units, uint32_t character) {
  if (character == '\n') *units++ = u'\r';
  if (character >= FIRST_PAIRED) {
    *units++ = high_surrogate_of(character);
    *units++ = low_surrogate_of(character);
  } else {
    *units++ = static_cast<char16_t>(character);
  }
  return units;
}

// Moves `format` past its level, if it has one.
int32_t take_level(const char*& format) {
  if (format[0] != LEVEL_MARK) return NO_LEVEL;

  const char level = format[1];
  const bool is_level = '0' <= level && level <= '7';
  if (is_level || level == EXPLICITLY_NO_LEVEL) format += 2;
  return is_level ? level - '0' : NO_LEVEL;
}

}  // namespace

EFI_STATUS console_write_utf16(const char16_t* text) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = firmware_system_table->ConOut;
  return console->OutputString(console, text);
}

void console_write_utf8(const char* text) {
  char16_t piece[PIECE_UNITS + 2];  // for a last character of two units, and the terminator
  char16_t* end = piece;
  while (*text != '\0') {
    end = append_character(end, decode_utf8(text));
    if (end >= piece + PIECE_UNITS || *text == '\0') {
      *end = 0;
      console_write_utf16(piece);
      end = piece;
    }
  }
}

int32_t log_message(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int32_t level = take_level(format);
  char message[MESSAGE_BYTES];
  const bool shown = level < console_log_threshold;
  const int length = shown ? efi::vsnprintf(message, sizeof message, format, arguments) : 0;
  va_end(arguments);
  if (!shown) return 0;

  if (level != NO_LEVEL) console_write_utf8("EFI stub: ");
  console_write_utf8(message);
  if (static_cast<uint32_t>(length) < sizeof message) return length;

  console_write_utf8("[Message truncated]\n");
  return -1;
}

}  // namespace efi
