#pragma once

#include "efi/uefi/base.h"

constexpr EFI_GUID EFI_PCI_IO_PROTOCOL_GUID = {
    0x4cf5b200, 0x68b8, 0x4ca5, {0x9e, 0xec, 0xb2, 0x3e, 0x3f, 0x50, 0x02, 0x9a}};

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t { EfiPciIoWidthUint16 = 1 };

struct EFI_PCI_IO_PROTOCOL;
using EFI_PCI_IO_PROTOCOL_CONFIG = EFI_STATUS (*)(EFI_PCI_IO_PROTOCOL* This,
                                                  EFI_PCI_IO_PROTOCOL_WIDTH Width, uint32_t Offset,
                                                  UINTN Count, void* Buffer);

struct EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS {
  EFI_PCI_IO_PROTOCOL_CONFIG Read;
  EFI_PCI_IO_PROTOCOL_CONFIG Write;
};

using EFI_PCI_IO_PROTOCOL_GET_LOCATION = EFI_STATUS (*)(EFI_PCI_IO_PROTOCOL* This,
                                                        UINTN* SegmentNumber, UINTN* BusNumber,
                                                        UINTN* DeviceNumber, UINTN* FunctionNumber);

struct EFI_PCI_IO_PROTOCOL {
  unused_slot PollMem, PollIo, Mem[2], Io[2];
  EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS Pci;
  unused_slot CopyMem, Map, Unmap, AllocateBuffer, FreeBuffer, Flush;
  EFI_PCI_IO_PROTOCOL_GET_LOCATION GetLocation;
};
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, Pci) == 6 * SLOT);
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 14 * SLOT);
