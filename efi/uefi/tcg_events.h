// The entries of a TPM event log. They follow each other without any alignment.
#pragma once

#include "efi/uefi/base.h"

constexpr uint32_t EV_NO_ACTION = 3;
constexpr uint32_t EV_EVENT_TAG = 6;

constexpr size_t SHA1_DIGEST_SIZE = 20;

// An entry of a TCG 1.2 log, and the first one of a crypto-agile log. The event's data follows.
struct [[gnu::packed]] TCG_PCR_EVENT {
  uint32_t PCRIndex;
  uint32_t EventType;
  uint8_t Digest[SHA1_DIGEST_SIZE];
  uint32_t EventSize;
};
static_assert(sizeof(TCG_PCR_EVENT) == 32);

// The data of that first entry. The algorithms follow.
struct [[gnu::packed]] TCG_EfiSpecIdEvent {
  char signature[16];
  uint32_t platformClass;
  uint8_t specVersionMinor;
  uint8_t specVersionMajor;
  uint8_t specErrata;
  uint8_t uintnSize;
  uint32_t numberOfAlgorithms;
};
static_assert(offsetof(TCG_EfiSpecIdEvent, numberOfAlgorithms) == 24);

struct [[gnu::packed]] TCG_EfiSpecIdEventAlgorithmSize {
  uint16_t algorithmId;
  uint16_t digestSize;
};

// Every later entry. There follow the digests, each behind a 16-bit algorithm, then a 32-bit
// EventSize and the event's data.
struct [[gnu::packed]] TCG_PCR_EVENT2 {
  uint32_t PCRIndex;
  uint32_t EventType;
  uint32_t DigestCount;
};

// The data of an EV_EVENT_TAG event. The tagged data follows.
struct [[gnu::packed]] TCG_PCClientTaggedEvent {
  uint32_t taggedEventID;
  uint32_t taggedEventDataSize;
};
