#include "efi/firmware/services.h"

namespace efi {

EFI_SYSTEM_TABLE* firmware_system_table;

namespace {

EFI_STATUS null_on_failure(EFI_STATUS status, pointer_result result) {
  if (status != EFI_SUCCESS) *result.place = nullptr;
  return status;
}

}  // namespace

EFI_BOOT_SERVICES& boot_services() {
  return *firmware_system_table->BootServices;
}

EFI_RUNTIME_SERVICES& runtime_services() {
  return *firmware_system_table->RuntimeServices;
}

EFI_STATUS allocate_pool(EFI_MEMORY_TYPE type, uint32_t size, pointer_result buffer) {
  return null_on_failure(boot_services().AllocatePool(type, size, buffer.place), buffer);
}

EFI_STATUS locate_protocol(const EFI_GUID& guid, pointer_result interface) {
  return null_on_failure(boot_services().LocateProtocol(&guid, nullptr, interface.place),
                         interface);
}

EFI_STATUS handle_protocol(EFI_HANDLE handle, const EFI_GUID& guid, pointer_result interface) {
  return null_on_failure(boot_services().HandleProtocol(handle, &guid, interface.place), interface);
}

EFI_STATUS protocol_on_path(const EFI_DEVICE_PATH_PROTOCOL*& path, const EFI_GUID& guid,
                            pointer_result interface) {
  EFI_HANDLE device = nullptr;
  const EFI_STATUS status = boot_services().LocateDevicePath(&guid, &path, &device);
  return status == EFI_SUCCESS ? handle_protocol(device, guid, interface)
                               : null_on_failure(status, interface);
}

EFI_STATUS size_handle_list(const EFI_GUID& protocol, uint32_t& bytes) {
  bytes = 0;
  return boot_services().LocateHandle(ByProtocol, &protocol, nullptr, &bytes, nullptr);
}

EFI_STATUS fill_handle_list(const EFI_GUID& protocol, EFI_HANDLE* buffer, uint32_t bytes,
                            std::span<EFI_HANDLE>& handles) {
  const EFI_STATUS status =
      boot_services().LocateHandle(ByProtocol, &protocol, nullptr, &bytes, buffer);
  if (status == EFI_SUCCESS) handles = {buffer, bytes / sizeof(EFI_HANDLE)};
  return status;
}

}  // namespace efi
