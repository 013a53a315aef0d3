#include "efi/display/key_wait.h"

#include "efi/firmware/services.h"

namespace efi {

constexpr uint64_t TIMER_TICKS_PER_US = 10;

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

}  // namespace efi
