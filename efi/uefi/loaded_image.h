#pragma once

#include "efi/uefi/base.h"

constexpr EFI_GUID EFI_LOADED_IMAGE_PROTOCOL_GUID = {
    0x5b1b31a1, 0x9562, 0x11d2, {0x8e, 0x3f, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b}};

struct EFI_LOADED_IMAGE_PROTOCOL {
  uint32_t Revision;
  unused_slot ParentHandle, SystemTable;
  EFI_HANDLE DeviceHandle;
  unused_slot FilePath, Reserved;
  uint32_t LoadOptionsSize;  // in bytes
  const void* LoadOptions;
};
static_assert(offsetof(EFI_LOADED_IMAGE_PROTOCOL, DeviceHandle) == 3 * SLOT);
static_assert(offsetof(EFI_LOADED_IMAGE_PROTOCOL, LoadOptions) == 7 * SLOT);
