#pragma once

#include "efi/uefi/device_path.h"

constexpr EFI_GUID EFI_LOAD_FILE2_PROTOCOL_GUID = {
    0x4006c0c1, 0xfcb3, 0x403e, {0x99, 0x6d, 0x4a, 0x6c, 0x87, 0x24, 0xe0, 0x6d}};

struct EFI_LOAD_FILE2_PROTOCOL;
using EFI_LOAD_FILE2 = EFI_STATUS (*)(EFI_LOAD_FILE2_PROTOCOL* This,
                                      const EFI_DEVICE_PATH_PROTOCOL* FilePath, bool BootPolicy,
                                      UINTN* BufferSize, void* Buffer);

struct EFI_LOAD_FILE2_PROTOCOL {
  EFI_LOAD_FILE2 LoadFile;
};
