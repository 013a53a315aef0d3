#pragma once

#include "efi/uefi/base.h"

// The head of one node of a path. Nodes follow each other without any alignment.
struct [[gnu::packed]] EFI_DEVICE_PATH_PROTOCOL {
  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;  // of the whole node
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

constexpr uint8_t MEDIA_DEVICE_PATH = 4;
constexpr uint8_t MEDIA_VENDOR_DP = 3;
constexpr uint8_t MEDIA_FILEPATH_DP = 4;
constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7f;
constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xff;

struct VENDOR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID Guid;
};
static_assert(offsetof(VENDOR_DEVICE_PATH, Guid) == 4);

constexpr EFI_GUID EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL_GUID = {
    0x05c99a21, 0xc70f, 0x4ad2, {0x8a, 0x5f, 0x35, 0xdf, 0x33, 0x43, 0xf5, 0x1e}};

// Returns pool memory, or null.
using EFI_DEVICE_PATH_FROM_TEXT_PATH =
    EFI_DEVICE_PATH_PROTOCOL* (*)(const char16_t* TextDevicePath);

struct EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL {
  unused_slot ConvertTextToDeviceNode;
  EFI_DEVICE_PATH_FROM_TEXT_PATH ConvertTextToDevicePath;
};
static_assert(offsetof(EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL, ConvertTextToDevicePath) == SLOT);
