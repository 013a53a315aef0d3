// The runtime services for variables.
#include "tests/fake_firmware/firmware.h"

namespace {

EFI_STATUS get_variable(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                        UINTN* size, void* buffer) {
  ENTER("GetVariable");
  // The key is the name together with the vendor's GUID, so one name can exist under several
  // vendors.
  const auto found = firmware().variables.find({name, bytes_of(vendor)});
  if (found == firmware().variables.end()) return EFI_NOT_FOUND;
  // The caller may pass null when it has no use for the attributes.
  if (attributes != nullptr) *attributes = found->second.attributes;
  return deliver(found->second.value, size, buffer);
}

EFI_STATUS set_variable(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                        UINTN size, const void* /*data*/) {
  ENTER("SetVariable");
  // Zero attributes with zero size is how UEFI deletes a variable, the one change accepted here.
  firmware().require(attributes == 0 && size == 0, "a variable is written");
  return firmware().variables.erase({name, bytes_of(vendor)}) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace

void connect_variables(EFI_RUNTIME_SERVICES& services) {
  services.GetVariable = get_variable;
  services.SetVariable = set_variable;
}
