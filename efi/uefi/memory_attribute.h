#pragma once

#include "efi/uefi/memory_types.h"

constexpr EFI_GUID EFI_MEMORY_ATTRIBUTE_PROTOCOL_GUID = {
    0xf4560cf6, 0x40ec, 0x4b4a, {0xa1, 0x92, 0xbf, 0x1d, 0x57, 0xd0, 0xb1, 0x89}};

struct EFI_MEMORY_ATTRIBUTE_PROTOCOL;
using EFI_GET_MEMORY_ATTRIBUTES = EFI_STATUS (*)(EFI_MEMORY_ATTRIBUTE_PROTOCOL* This,
                                                 EFI_PHYSICAL_ADDRESS BaseAddress, uint64_t Length,
                                                 uint64_t* Attributes);
using EFI_SET_MEMORY_ATTRIBUTES = EFI_STATUS (*)(EFI_MEMORY_ATTRIBUTE_PROTOCOL* This,
                                                 EFI_PHYSICAL_ADDRESS BaseAddress, uint64_t Length,
                                                 uint64_t Attributes);

struct EFI_MEMORY_ATTRIBUTE_PROTOCOL {
  EFI_GET_MEMORY_ATTRIBUTES GetMemoryAttributes;
  EFI_SET_MEMORY_ATTRIBUTES SetMemoryAttributes;
  EFI_SET_MEMORY_ATTRIBUTES ClearMemoryAttributes;  // takes the same
};
static_assert(offsetof(EFI_MEMORY_ATTRIBUTE_PROTOCOL, ClearMemoryAttributes) == 2 * SLOT);
