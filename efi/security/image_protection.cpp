#include "efi/security/image_protection.h"

#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/uefi/memory_attribute.h"

namespace efi {

void protect_image_regions(uint32_t image_base, uint32_t image_size, uint32_t code_size) {
  EFI_MEMORY_ATTRIBUTE_PROTOCOL* memory = nullptr;
  if (locate_protocol(EFI_MEMORY_ATTRIBUTE_PROTOCOL_GUID, memory) != EFI_SUCCESS) return;

  uint64_t attributes = 0;
  const EFI_STATUS status =
      memory->GetMemoryAttributes(memory, image_base, image_size, &attributes);
  if (status != EFI_SUCCESS) {
    log_message(LOG_WARNING
                "WARNING: Failed to retrieve memory attributes for image region: 0x%lx\n",
                status);
    return;
  }
  if (memory->SetMemoryAttributes(memory, image_base, code_size, EFI_MEMORY_RO) != EFI_SUCCESS) {
    log_message(LOG_WARNING "WARNING: Failed to remap code region read-only\n");
    return;
  }

  // The image is executable or not as a whole, so only one of its regions has to change.
  if ((attributes & EFI_MEMORY_XP) != 0) {
    if (memory->ClearMemoryAttributes(memory, image_base, code_size, EFI_MEMORY_XP) !=
        EFI_SUCCESS) {
      log_message(LOG_WARNING "WARNING: Failed to remap code region executable\n");
    }
  } else if (memory->SetMemoryAttributes(memory, image_base + code_size, image_size - code_size,
                                         EFI_MEMORY_XP) != EFI_SUCCESS) {
    log_message(LOG_WARNING "WARNING: Failed to remap data region non-executable\n");
  }
}

}  // namespace efi
