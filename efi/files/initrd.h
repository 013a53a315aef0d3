// The initial RAM disk.
#pragma once

#include "efi/uefi/loaded_image.h"

namespace efi {

// The highest address at which a kernel at `kernel_address` can use an initrd.
uint32_t initrd_limit(uint32_t kernel_address);

// Loads the initrd from a Load File 2 provider, or else from the files named by "initrd=", and
// installs the table that tells the kernel of it. It is no failure if there is none.
EFI_STATUS obtain_initrd(const EFI_LOADED_IMAGE_PROTOCOL& image, uint32_t soft_limit,
                         uint32_t hard_limit);

}  // namespace efi
