// Which device tree the kernel's is made from.
#pragma once

#include "efi/uefi/loaded_image.h"

namespace efi {

struct tree_source {
  const void* tree;
  uint32_t size;   // 0 for none
  bool from_file;  // then it lies in pages of ours
};

// The file that "dtb=" names, unless Secure Boot may be in force, else the firmware's tree, else
// none. False if the file cannot be loaded.
[[nodiscard]] bool choose_tree_source(const EFI_LOADED_IMAGE_PROTOCOL& image,
                                      const char* command_line, tree_source& source);

void release_tree_source(const tree_source& source);

}  // namespace efi
