// The end of the UEFI road: the kernel's tree, the exit from boot services, the hand-over.
#pragma once

#include "efi/uefi/loaded_image.h"

namespace efi {

// Returns only if it fails. It has then released what it allocated, but for the table with the
// memory map if the firmware refused the exit.
[[nodiscard]] EFI_STATUS build_tree_and_exit_firmware(EFI_HANDLE image_handle,
                                                      const EFI_LOADED_IMAGE_PROTOCOL& image,
                                                      uint32_t kernel_address,
                                                      const char* command_line);

}  // namespace efi
