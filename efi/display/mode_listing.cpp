#include "efi/display/mode_listing.h"

#include "efi/display/modes.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"

namespace efi {
namespace {

constexpr uint32_t READING_TIME_US = 10'000'000;
constexpr uint64_t TIMER_TICKS_PER_US = 10;

const char* format_name(EFI_GRAPHICS_PIXEL_FORMAT format) {
  switch (format) {
    case PixelRedGreenBlueReserved8BitPerColor: return "rgb";
    case PixelBlueGreenRedReserved8BitPerColor: return "bgr";
    case PixelBitMask: return "";
    case PixelBltOnly: return "blt";
    default: return "xxx";
  }
}

// A format has a name or a depth. With a precision of 0, a depth of 0 prints nothing.
void show_mode(uint32_t number, const mode_information& mode, bool is_current) {
  log_message("Mode %3u %c%c: Resolution %ux%u-%s%.0hhu\n", number, is_current ? '*' : ' ',
              is_usable(mode) ? ' ' : '-', mode.HorizontalResolution, mode.VerticalResolution,
              format_name(mode.PixelFormat),
              mode.PixelFormat == PixelBitMask ? pixel_depth_bits(mode) : 0);
}

// EFI_TIMEOUT if no key comes in time, and EFI_UNSUPPORTED if there is no keyboard.
EFI_STATUS wait_for_key_with_timeout(uint32_t timeout_us, EFI_INPUT_KEY& key) {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* keyboard = firmware_system_table->ConIn;
  if (keyboard == nullptr) return EFI_UNSUPPORTED;

  EFI_EVENT timer = nullptr;
  EFI_STATUS status = boot_services().CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &timer);
  if (status != EFI_SUCCESS) return status;

  const EFI_EVENT events[] = {keyboard->WaitForKey, timer};
  UINTN index = 0;
  status = boot_services().SetTimer(timer, TimerRelative, timeout_us * TIMER_TICKS_PER_US);
  if (status == EFI_SUCCESS) {
    status = boot_services().WaitForEvent(std::size(events), events, &index);
  }
  if (status == EFI_SUCCESS) {
    status = index == 0 ? keyboard->ReadKeyStroke(keyboard, &key) : EFI_TIMEOUT;
  }

  boot_services().CloseEvent(timer);
  return status;
}

void wait_for_reader() {
  console_write_utf8("\nPress any key to continue (or wait 10 seconds)\n");
  EFI_INPUT_KEY key = {};
  const EFI_STATUS status = wait_for_key_with_timeout(READING_TIME_US, key);
  if (status == EFI_SUCCESS || status == EFI_TIMEOUT) return;

  log_message(LOG_ERROR "ERROR: Unable to read key, continuing in 10 seconds\n");
  boot_services().Stall(READING_TIME_US);
}

}  // namespace

void list_modes(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  log_message("Available graphics modes are 0-%u\n", graphics.Mode->MaxMode - 1);
  console_write_utf8("  * = current mode\n  - = unusable mode\n");
  for (uint32_t number = 0; number < graphics.Mode->MaxMode; ++number) {
    mode_information mode;
    if (query_mode(graphics, number, mode)) show_mode(number, mode, number == graphics.Mode->Mode);
  }
  wait_for_reader();
}

}  // namespace efi
