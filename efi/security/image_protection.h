#pragma once

#include <cstdint>

namespace efi {

// Asks the firmware, if it can, to make the first `code_size` bytes of an image read-only and
// executable and the rest not executable. Failures are warnings.
void protect_image_regions(uint32_t image_base, uint32_t image_size, uint32_t code_size);

}  // namespace efi
