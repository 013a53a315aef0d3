#pragma once

#include "efi/uefi/base.h"

constexpr uint64_t EFI_FILE_MODE_READ = 1;

struct EFI_FILE_PROTOCOL;
using EFI_FILE_OPEN = EFI_STATUS (*)(EFI_FILE_PROTOCOL* This, EFI_FILE_PROTOCOL** NewHandle,
                                     const char16_t* FileName, uint64_t OpenMode,
                                     uint64_t Attributes);
using EFI_FILE_CLOSE = EFI_STATUS (*)(EFI_FILE_PROTOCOL* This);
using EFI_FILE_READ = EFI_STATUS (*)(EFI_FILE_PROTOCOL* This, UINTN* BufferSize, void* Buffer);
using EFI_FILE_GET_INFO = EFI_STATUS (*)(EFI_FILE_PROTOCOL* This, const EFI_GUID* InformationType,
                                         UINTN* BufferSize, void* Buffer);

struct EFI_FILE_PROTOCOL {
  uint64_t Revision;
  EFI_FILE_OPEN Open;
  EFI_FILE_CLOSE Close;
  unused_slot Delete;
  EFI_FILE_READ Read;
  unused_slot Write, GetPosition, SetPosition;
  EFI_FILE_GET_INFO GetInfo;
};
static_assert(offsetof(EFI_FILE_PROTOCOL, Read) == 8 + 3 * SLOT);
static_assert(offsetof(EFI_FILE_PROTOCOL, GetInfo) == 8 + 7 * SLOT);

constexpr EFI_GUID EFI_FILE_INFO_ID = {
    0x09576e92, 0x6d3f, 0x11d2, {0x8e, 0x39, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b}};

constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;

// The file's name follows.
struct EFI_FILE_INFO {
  uint64_t Size;
  uint64_t FileSize;
  uint64_t PhysicalSize;
  uint8_t CreateTime[16];
  uint8_t LastAccessTime[16];
  uint8_t ModificationTime[16];
  uint64_t Attribute;
};
static_assert(sizeof(EFI_FILE_INFO) == 80);

constexpr EFI_GUID EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID = {
    0x964e5b22, 0x6459, 0x11d2, {0x8e, 0x39, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b}};

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL;
using EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_OPEN_VOLUME =
    EFI_STATUS (*)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* This, EFI_FILE_PROTOCOL** Root);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  uint64_t Revision;
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_OPEN_VOLUME OpenVolume;
};
static_assert(offsetof(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, OpenVolume) == 8);
