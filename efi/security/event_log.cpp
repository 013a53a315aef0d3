#include "efi/security/event_log.h"

#include <string.h>

#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/security/event_size.h"
#include "efi/uefi/measurement_protocols.h"

namespace efi {
namespace {

constexpr EFI_GUID tpm_log_table_guid = {
    0xb7799cb0, 0xeca2, 0x4943, {0x96, 0x67, 0x1f, 0xae, 0x07, 0xb7, 0x47, 0xfa}};

// The log begins directly behind `version`, so the record's padding ends up behind the log.
struct tpm_log_table {
  uint32_t size;
  uint32_t final_events_seen_bytes;  // of the final-events table, when the log was copied
  uint8_t version;
};
constexpr size_t LOG_OFFSET = offsetof(tpm_log_table, version) + 1;
static_assert(sizeof(tpm_log_table) == 3 * sizeof(uint32_t));

struct firmware_log {
  EFI_TCG2_EVENT_LOG_FORMAT version;
  uint32_t location;
  uint32_t last_entry;  // 0 in an empty log
};

const TCG_PCR_EVENT& first_entry(const firmware_log& log) {
  return *pointer_to<TCG_PCR_EVENT>(log.location);
}

// False if the firmware has no log of this format.
bool get_event_log(measurement_protocol* protocol, EFI_TCG2_EVENT_LOG_FORMAT format,
                   firmware_log& log) {
  EFI_PHYSICAL_ADDRESS location = 0;
  EFI_PHYSICAL_ADDRESS last_entry = 0;
  uint8_t truncated = 0;
  const EFI_STATUS status =
      protocol->GetEventLog(protocol, format, &location, &last_entry, &truncated);
  log = {format, static_cast<uint32_t>(location), static_cast<uint32_t>(last_entry)};
  return status == EFI_SUCCESS && location != 0;
}

// A last entry that is not well formed is left out. One below the log makes a size beyond 32 bits.
uint64_t log_bytes(const firmware_log& log) {
  if (log.last_entry == 0) return 0;
  if (log.last_entry < log.location) return UINT64_MAX;

  const uint64_t before_last = log.last_entry - log.location;
  if (log.version == EFI_TCG2_EVENT_LOG_FORMAT_TCG_2) {
    return before_last + agile_event_size(pointer_to(log.last_entry), first_entry(log));
  }
  return before_last + sizeof(TCG_PCR_EVENT) + pointer_to<TCG_PCR_EVENT>(log.last_entry)->EventSize;
}

uint32_t final_events_bytes(const firmware_log& log, const void* final_events) {
  if (final_events == nullptr) return 0;

  const auto* table = static_cast<const EFI_TCG2_FINAL_EVENTS_TABLE*>(final_events);
  const auto* events = reinterpret_cast<const uint8_t*>(table + 1);
  uint32_t bytes = 0;
  for (auto left = static_cast<int32_t>(table->NumberOfEvents); left > 0; --left) {
    const uint32_t size = agile_event_size(events + bytes, first_entry(log));
    if (size == 0 || size > UINT32_MAX - bytes) break;
    bytes += size;
  }
  return bytes;
}

void install_tpm_log_table(const firmware_log& log, const void* final_events) {
  const uint64_t whole_size = log_bytes(log);
  const auto size = static_cast<uint32_t>(whole_size);
  const uint32_t table_bytes = sizeof(tpm_log_table) + size;
  tpm_log_table* table = nullptr;
  if (whole_size > UINT32_MAX - sizeof *table ||
      allocate_pool(EfiACPIReclaimMemory, table_bytes, table) != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Unable to allocate memory for event log\n");
    return;
  }

  memset(table, 0, table_bytes);
  table->size = size;
  table->final_events_seen_bytes = final_events_bytes(log, final_events);
  table->version = static_cast<uint8_t>(log.version);
  memcpy(reinterpret_cast<uint8_t*>(table) + LOG_OFFSET, pointer_to(log.location), size);
  install_table_or_free(tpm_log_table_guid, table);
}

}  // namespace

void collect_tpm_event_log() {
  EFI_TCG2_PROTOCOL* tcg2 = nullptr;
  EFI_CC_MEASUREMENT_PROTOCOL* cc = nullptr;
  firmware_log log = {};

  if (locate_protocol(EFI_TCG2_PROTOCOL_GUID, tcg2) == EFI_SUCCESS) {
    if (get_event_log(tcg2, EFI_TCG2_EVENT_LOG_FORMAT_TCG_2, log)) {
      install_tpm_log_table(log, find_configuration_table(EFI_TCG2_FINAL_EVENTS_TABLE_GUID));
    } else if (get_event_log(tcg2, EFI_TCG2_EVENT_LOG_FORMAT_TCG_1_2, log)) {
      install_tpm_log_table(log, nullptr);
    }
  } else if (locate_protocol(EFI_CC_MEASUREMENT_PROTOCOL_GUID, cc) == EFI_SUCCESS &&
             get_event_log(&cc->common, EFI_TCG2_EVENT_LOG_FORMAT_TCG_2, log)) {
    install_tpm_log_table(log, find_configuration_table(EFI_CC_FINAL_EVENTS_TABLE_GUID));
  }
}

}  // namespace efi
