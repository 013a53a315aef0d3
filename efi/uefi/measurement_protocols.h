// The protocols of measured boot: TCG2 for a TPM, and its twin for confidential computing.
#pragma once

#include "efi/uefi/base.h"

constexpr EFI_GUID EFI_TCG2_PROTOCOL_GUID = {
    0x607f766c, 0x7455, 0x42be, {0x93, 0x0b, 0xe4, 0xd7, 0x6d, 0xb2, 0x72, 0x0f}};

constexpr EFI_GUID EFI_TCG2_FINAL_EVENTS_TABLE_GUID = {
    0x1e2ed096, 0x30e2, 0x4254, {0xbd, 0x89, 0x86, 0x3b, 0xbe, 0xf8, 0x23, 0x25}};

constexpr EFI_GUID EFI_CC_MEASUREMENT_PROTOCOL_GUID = {
    0x96751a3d, 0x72f4, 0x41a6, {0xa7, 0x94, 0xed, 0x5d, 0x0e, 0x67, 0xae, 0x6b}};

constexpr EFI_GUID EFI_CC_FINAL_EVENTS_TABLE_GUID = {
    0xdd4a4648, 0x2de7, 0x4665, {0x96, 0x4d, 0x21, 0xd9, 0xef, 0x5f, 0xb4, 0x46}};

enum EFI_TCG2_EVENT_LOG_FORMAT : uint32_t {
  EFI_TCG2_EVENT_LOG_FORMAT_TCG_1_2 = 1,
  EFI_TCG2_EVENT_LOG_FORMAT_TCG_2 = 2,
};

constexpr uint16_t EFI_TCG2_EVENT_HEADER_VERSION = 1;

struct [[gnu::packed]] EFI_TCG2_EVENT_HEADER {
  uint32_t HeaderSize;
  uint16_t HeaderVersion;
  uint32_t PCRIndex;  // in an EFI_CC_EVENT, which is the same otherwise, the MrIndex
  uint32_t EventType;
};

// The event's data follows.
struct [[gnu::packed]] EFI_TCG2_EVENT {
  uint32_t Size;
  EFI_TCG2_EVENT_HEADER Header;
};
static_assert(sizeof(EFI_TCG2_EVENT) == 18);

struct measurement_protocol;
using EFI_TCG2_GET_EVENT_LOG = EFI_STATUS (*)(measurement_protocol* This,
                                              EFI_TCG2_EVENT_LOG_FORMAT EventLogFormat,
                                              EFI_PHYSICAL_ADDRESS* EventLogLocation,
                                              EFI_PHYSICAL_ADDRESS* EventLogLastEntry,
                                              uint8_t* EventLogTruncated);
using EFI_TCG2_HASH_LOG_EXTEND_EVENT = EFI_STATUS (*)(measurement_protocol* This, uint64_t Flags,
                                                      EFI_PHYSICAL_ADDRESS DataToHash,
                                                      uint64_t DataToHashLen,
                                                      const EFI_TCG2_EVENT* Event);

// What the two protocols have in common.
struct measurement_protocol {
  unused_slot GetCapability;
  EFI_TCG2_GET_EVENT_LOG GetEventLog;
  EFI_TCG2_HASH_LOG_EXTEND_EVENT HashLogExtendEvent;
};
static_assert(offsetof(measurement_protocol, HashLogExtendEvent) == 2 * SLOT);

using EFI_TCG2_PROTOCOL = measurement_protocol;

struct EFI_CC_MEASUREMENT_PROTOCOL;
using EFI_CC_MAP_PCR_TO_MR_INDEX = EFI_STATUS (*)(EFI_CC_MEASUREMENT_PROTOCOL* This,
                                                  uint32_t PcrIndex, uint32_t* MrIndex);

struct EFI_CC_MEASUREMENT_PROTOCOL {
  measurement_protocol common;
  EFI_CC_MAP_PCR_TO_MR_INDEX MapPcrToMrIndex;
};
static_assert(offsetof(EFI_CC_MEASUREMENT_PROTOCOL, MapPcrToMrIndex) == 3 * SLOT);

// Crypto-agile events follow. The table for confidential computing is the same.
struct [[gnu::packed]] EFI_TCG2_FINAL_EVENTS_TABLE {
  uint64_t Version;
  uint64_t NumberOfEvents;
};
static_assert(sizeof(EFI_TCG2_FINAL_EVENTS_TABLE) == 16);
