// The basic types of UEFI's binding for 32-bit ARM.
//
// This folder declares what the stub uses of the firmware, under the firmware's own names, and
// holds no logic. A member that the stub never calls is an untyped slot. Layouts are pinned in
// multiples of a pointer's size, so that the tests can use them on a 64-bit host.
#pragma once

#include <cstddef>
#include <cstdint>

using UINTN = uint32_t;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_PHYSICAL_ADDRESS = uint64_t;
using unused_slot = void*;

constexpr size_t SLOT = sizeof(void*);

enum EFI_STATUS : uint32_t {
  EFI_SUCCESS = 0,
  EFI_LOAD_ERROR = 0x80000001,
  EFI_INVALID_PARAMETER = 0x80000002,
  EFI_UNSUPPORTED = 0x80000003,
  EFI_BUFFER_TOO_SMALL = 0x80000005,
  EFI_NOT_READY = 0x80000006,
  EFI_OUT_OF_RESOURCES = 0x80000009,
  EFI_NOT_FOUND = 0x8000000e,
  EFI_TIMEOUT = 0x80000012,
};

struct EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(EFI_GUID) == 16);

struct EFI_TABLE_HEADER {
  uint64_t Signature;
  uint32_t Revision;
  uint32_t HeaderSize;
  uint32_t CRC32;
  uint32_t Reserved;
};
static_assert(sizeof(EFI_TABLE_HEADER) == 24);
