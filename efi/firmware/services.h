// The way to the firmware, and typed forms of the calls that return untyped pointers.
#pragma once

#include <span>

#include "efi/uefi/system_table.h"

namespace efi {

// Set first thing at the entry.
extern EFI_SYSTEM_TABLE* firmware_system_table;

EFI_BOOT_SERVICES& boot_services();
EFI_RUNTIME_SERVICES& runtime_services();

// The firmware maps memory one to one, so a physical address is a pointer.
template <typename T = uint8_t>
T* pointer_to(uint32_t address) {
  return reinterpret_cast<T*>(uintptr_t{address});
}

inline uint32_t address_of(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// A pointer of any type, for the firmware to set. It becomes null if the call fails.
struct pointer_result {
  template <typename T>
  pointer_result(T*& pointer) : place(reinterpret_cast<void**>(&pointer)) {}

  void** place;
};

[[nodiscard]] EFI_STATUS allocate_pool(EFI_MEMORY_TYPE type, uint32_t size, pointer_result buffer);
[[nodiscard]] EFI_STATUS locate_protocol(const EFI_GUID& guid, pointer_result interface);
[[nodiscard]] EFI_STATUS handle_protocol(EFI_HANDLE handle, const EFI_GUID& guid,
                                         pointer_result interface);

// Finds the protocol on the device that `path` leads through, and leaves the rest of the path.
[[nodiscard]] EFI_STATUS protocol_on_path(const EFI_DEVICE_PATH_PROTOCOL*& path,
                                          const EFI_GUID& guid, pointer_result interface);

// EFI_BUFFER_TOO_SMALL, with the size of their list, if any handles carry the protocol.
[[nodiscard]] EFI_STATUS size_handle_list(const EFI_GUID& protocol, uint32_t& bytes);

// Lists those handles in a buffer of that size.
[[nodiscard]] EFI_STATUS fill_handle_list(const EFI_GUID& protocol, EFI_HANDLE* buffer,
                                          uint32_t bytes, std::span<EFI_HANDLE>& handles);

}  // namespace efi
