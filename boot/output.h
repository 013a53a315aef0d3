// The messages of the boot-loader road, which has no output device.
#pragma once

namespace boot {

// Emits nothing. It is the place for a breakpoint, or for a write to a board's UART.
extern "C" void output_char(char character);

void output_text(const char* text);

}  // namespace boot
