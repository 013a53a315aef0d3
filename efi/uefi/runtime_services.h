#pragma once

#include "efi/uefi/base.h"

constexpr EFI_GUID EFI_GLOBAL_VARIABLE = {
    0x8be4df61, 0x93ca, 0x11d2, {0xaa, 0x0d, 0x00, 0xe0, 0x98, 0x03, 0x2b, 0x8c}};

constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x1;

using EFI_SET_VIRTUAL_ADDRESS_MAP = EFI_STATUS (*)(UINTN MemoryMapSize, UINTN DescriptorSize,
                                                   uint32_t DescriptorVersion, void* VirtualMap);
using EFI_GET_VARIABLE = EFI_STATUS (*)(const char16_t* VariableName, const EFI_GUID* VendorGuid,
                                        uint32_t* Attributes, UINTN* DataSize, void* Data);
using EFI_SET_VARIABLE = EFI_STATUS (*)(const char16_t* VariableName, const EFI_GUID* VendorGuid,
                                        uint32_t Attributes, UINTN DataSize, const void* Data);

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;
  unused_slot GetTime, SetTime, GetWakeupTime, SetWakeupTime;

  EFI_SET_VIRTUAL_ADDRESS_MAP SetVirtualAddressMap;
  unused_slot ConvertPointer;

  EFI_GET_VARIABLE GetVariable;
  unused_slot GetNextVariableName;
  EFI_SET_VARIABLE SetVariable;
};
static_assert(offsetof(EFI_RUNTIME_SERVICES, SetVirtualAddressMap) == 24 + 4 * SLOT);
static_assert(offsetof(EFI_RUNTIME_SERVICES, SetVariable) == 24 + 8 * SLOT);

// The configuration table that tells which of them still work after ExitBootServices.
constexpr EFI_GUID EFI_RT_PROPERTIES_TABLE_GUID = {
    0xeb66918a, 0x7eef, 0x402a, {0x84, 0x2e, 0x93, 0x1d, 0x21, 0xc3, 0x8a, 0xe9}};

constexpr uint32_t EFI_RT_SUPPORTED_SET_VIRTUAL_ADDRESS_MAP = 0x80;

struct EFI_RT_PROPERTIES_TABLE {
  uint16_t Version;
  uint16_t Length;
  uint32_t RuntimeServicesSupported;
};
static_assert(offsetof(EFI_RT_PROPERTIES_TABLE, RuntimeServicesSupported) == 4);
