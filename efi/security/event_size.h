// The size of an entry of a crypto-agile event log, which depends on the digest sizes that the
// log's first entry lists.
#pragma once

#include "efi/uefi/tcg_events.h"

namespace efi {

// 0 if the entry or the log's first one is not well formed, or if the size passes 32 bits.
uint32_t agile_event_size(const uint8_t* event, const TCG_PCR_EVENT& first);

}  // namespace efi
