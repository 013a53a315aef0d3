#pragma once

#include "efi/uefi/boot_services.h"
#include "efi/uefi/runtime_services.h"
#include "efi/uefi/text_console.h"

constexpr uint64_t EFI_SYSTEM_TABLE_SIGNATURE = 0x5453595320494249;  // "IBI SYST"

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};
static_assert(sizeof(EFI_CONFIGURATION_TABLE) == 16 + SLOT);

constexpr EFI_GUID EFI_DTB_TABLE_GUID = {
    0xb1b621d5, 0xf19c, 0x41a5, {0x83, 0x0b, 0xd9, 0x15, 0x2c, 0x69, 0xaa, 0xe0}};

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  const char16_t* FirmwareVendor;
  uint32_t FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  UINTN NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(offsetof(EFI_SYSTEM_TABLE, ConIn) == 24 + 3 * SLOT);
static_assert(offsetof(EFI_SYSTEM_TABLE, RuntimeServices) == 24 + 8 * SLOT);
static_assert(offsetof(EFI_SYSTEM_TABLE, ConfigurationTable) == 24 + 11 * SLOT);
