// The boot services that find handles and their protocols.
#include "tests/fake_firmware/firmware.h"

namespace {

// In the order in which the handles were added. The pointers lead into the firmware's deque and
// stay good while handles are only appended.
std::vector<fake_handle*> handles_with(const EFI_GUID* guid) {
  std::vector<fake_handle*> found;
  for (fake_handle& handle : firmware().handles) {
    if (handle.protocols.contains(bytes_of(guid))) found.push_back(&handle);
  }
  return found;
}

// A protocol that is present with a null interface counts as a success and yields null.
EFI_STATUS handle_protocol(EFI_HANDLE handle, const EFI_GUID* guid, void** protocol) {
  ENTER("HandleProtocol");
  const auto& protocols = static_cast<fake_handle*>(handle)->protocols;
  if (!protocols.contains(bytes_of(guid))) return EFI_UNSUPPORTED;
  *protocol = protocols.at(bytes_of(guid));
  return EFI_SUCCESS;
}

EFI_STATUS locate_protocol(const EFI_GUID* guid, void* /*registration*/, void** protocol) {
  ENTER("LocateProtocol");
  const auto found = handles_with(guid);
  if (found.empty()) return EFI_NOT_FOUND;
  *protocol = found.front()->protocols.at(bytes_of(guid));
  return EFI_SUCCESS;
}

EFI_STATUS locate_handle(EFI_LOCATE_SEARCH_TYPE /*type*/, const EFI_GUID* guid, void* /*key*/,
                         UINTN* size, EFI_HANDLE* buffer) {
  ENTER("LocateHandle");
  const auto found = handles_with(guid);
  if (found.empty()) return EFI_NOT_FOUND;
  // The vector's pointers already have the form of an array of `EFI_HANDLE`, so its bytes can be
  // delivered as they are, with sizes in bytes.
  return deliver(bytes_at(found.data(), found.size() * sizeof(EFI_HANDLE)), size, buffer);
}

EFI_STATUS locate_device_path(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                              EFI_HANDLE* device) {
  ENTER("LocateDevicePath");
  const auto* wanted = reinterpret_cast<const uint8_t*>(*path);
  for (fake_handle* handle : handles_with(guid)) {
    // A handle fits if its whole path is the beginning of the wanted one. `rest` is then what
    // remains, and the caller's path is moved on to it.
    const auto [own, rest] = std::mismatch(handle->path.begin(), handle->path.end(), wanted);
    // An empty path would fit everything, so such handles are passed over.
    if (handle->path.empty() || own != handle->path.end()) continue;
    *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(rest);
    *device = handle;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS disconnect_controller(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child) {
  ENTER("DisconnectController");
  firmware().require(driver == nullptr && child == nullptr, "a partial disconnection");
  // Only notes the state; the handle keeps its protocols and can still be found.
  static_cast<fake_handle*>(controller)->connected = false;
  return EFI_SUCCESS;
}

}  // namespace

// Called from the constructor of `fake_firmware`, so these services are there before any device is
// added.
void connect_protocol_database(EFI_BOOT_SERVICES& services) {
  services.HandleProtocol = handle_protocol;
  services.LocateProtocol = locate_protocol;
  services.LocateHandle = locate_handle;
  services.LocateDevicePath = locate_device_path;
  services.DisconnectController = disconnect_controller;
}
