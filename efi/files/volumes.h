// Which volume a file's name refers to.
#pragma once

#include "efi/files/names.h"
#include "efi/uefi/device_path.h"
#include "efi/uefi/file_system.h"
#include "efi/uefi/loaded_image.h"

namespace efi {

// Null until the protocol has been found.
extern EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL* path_from_text_protocol_ptr;

// Opens the root of the volume that `name` leads to as the text of a device path, and leaves the
// file's own path in `name`. For any other name it opens the volume that the image came from.
// A failure has been reported.
[[nodiscard]] EFI_STATUS open_volume_of(const EFI_LOADED_IMAGE_PROTOCOL& image, file_name& name,
                                        EFI_FILE_PROTOCOL*& root);

}  // namespace efi
