// Loads the files that the load options name.
#pragma once

#include <string_view>

#include "efi/uefi/loaded_image.h"

namespace efi {

// Loads every file named behind `option`, back to back, into pages below the soft limit or, if
// there is no room, below the hard one. Returns EFI_NOT_READY, with 0 and 0, if that makes no byte.
// Any other failure has been reported, and leaves nothing allocated and nothing stored.
[[nodiscard]] EFI_STATUS load_files_named_by_option(const EFI_LOADED_IMAGE_PROTOCOL& image,
                                                    std::u16string_view option, uint32_t soft_limit,
                                                    uint32_t hard_limit, uint32_t* address,
                                                    uint32_t* size);

}  // namespace efi
