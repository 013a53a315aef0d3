// Messages on the firmware's text console. None may be written after ExitBootServices.
#pragma once

#include "efi/uefi/base.h"

// A message's level is its first two bytes.
#define LOG_ERROR "\0013"
#define LOG_WARNING "\0014"
#define LOG_INFO "\0016"
#define LOG_DEBUG "\0017"

namespace efi {

constexpr int32_t THRESHOLD_QUIET = 4;
constexpr int32_t THRESHOLD_DEFAULT = 7;
constexpr int32_t THRESHOLD_DEBUG = 10;

// Only messages of a lower level are shown, and those without any.
extern int32_t console_log_threshold;

EFI_STATUS console_write_utf16(const char16_t* text);

// Puts a carriage return before each line feed.
void console_write_utf8(const char* text);

// Formats like snprintf. Returns the message's length, 0 if it is not shown, or -1 if it was cut.
int32_t log_message(const char* format, ...);

}  // namespace efi
