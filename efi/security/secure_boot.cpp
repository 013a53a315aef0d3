#include "efi/security/secure_boot.h"

#include "efi/firmware/console.h"
#include "efi/firmware/services.h"

namespace efi {
namespace {

constexpr EFI_GUID mok_state_vendor_guid = {
    0x605dab50, 0xe046, 0x4300, {0xab, 0xb6, 0x3d, 0xd8, 0x10, 0xdd, 0x8b, 0x23}};

EFI_STATUS read_byte_variable(const char16_t* name, const EFI_GUID& vendor, uint8_t& value,
                              uint32_t* attributes = nullptr) {
  UINTN size = sizeof value;
  return runtime_services().GetVariable(name, &vendor, attributes, &size, &value);
}

bool in_setup_mode() {
  uint8_t setup_mode = 0;
  read_byte_variable(u"SetupMode", EFI_GLOBAL_VARIABLE, setup_mode);
  return setup_mode == 1;
}

// Only an earlier stage of this boot can have set a volatile variable; one that lasts could come
// from any system that ran before.
bool switched_off_by_owner() {
  uint8_t state = 0;
  uint32_t attributes = 0;
  return read_byte_variable(u"MokSBStateRT", mok_state_vendor_guid, state, &attributes) ==
             EFI_SUCCESS &&
         (attributes & EFI_VARIABLE_NON_VOLATILE) == 0 && state == 1;
}

}  // namespace

secure_boot_state query_secure_boot_state() {
  uint8_t secure_boot = 0;
  const EFI_STATUS status = read_byte_variable(u"SecureBoot", EFI_GLOBAL_VARIABLE, secure_boot);
  if (status == EFI_NOT_FOUND) return SECURE_BOOT_DISABLED;
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Could not determine UEFI Secure Boot status.\n");
    return SECURE_BOOT_UNKNOWN;
  }
  if (in_setup_mode() || secure_boot == 0 || switched_off_by_owner()) return SECURE_BOOT_DISABLED;

  log_message(LOG_INFO "UEFI Secure Boot is enabled.\n");
  return SECURE_BOOT_ENABLED;
}

}  // namespace efi
