#pragma once

#include "efi/uefi/text_console.h"

namespace efi {

// EFI_TIMEOUT if no key comes in time, and EFI_UNSUPPORTED if there is no keyboard.
[[nodiscard]] EFI_STATUS wait_for_key_with_timeout(uint32_t timeout_us, EFI_INPUT_KEY& key);

}  // namespace efi
