#include "efi/security/measurement.h"

#include <string.h>

#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/uefi/measurement_protocols.h"
#include "efi/uefi/tcg_events.h"

namespace efi {
namespace {

constexpr uint32_t DESCRIPTION_MAX_BYTES = 52;

struct measured_event_entry {
  uint32_t pcr_index;
  uint32_t tagged_event_id;
  uint32_t description_size;  // with the terminator
  char description[DESCRIPTION_MAX_BYTES];
};

// By measured_event.
constexpr measured_event_entry MEASURED_EVENTS[] = {
    {9, 0x8f3b22ec, 13, "Zerak initrd"},
    {9, 0x8f3b22ed, 26, "LOADED_IMAGE::LoadOptions"},
};

// The description follows.
struct [[gnu::packed]] tagged_event {
  EFI_TCG2_EVENT event;
  TCG_PCClientTaggedEvent tag;
};

EFI_STATUS extend_and_log(measurement_protocol* protocol, uint32_t register_index,
                          const measured_event_entry& entry, const void* data, uint32_t size) {
  const uint32_t event_bytes = sizeof(tagged_event) + entry.description_size;
  tagged_event* tagged = nullptr;
  EFI_STATUS status = allocate_pool(EfiLoaderData, event_bytes, tagged);
  if (status != EFI_SUCCESS) return status;

  tagged->event = {
      event_bytes,
      {sizeof(EFI_TCG2_EVENT_HEADER), EFI_TCG2_EVENT_HEADER_VERSION, register_index, EV_EVENT_TAG}};
  tagged->tag = {entry.tagged_event_id, entry.description_size};
  memcpy(tagged + 1, entry.description, entry.description_size);

  status = protocol->HashLogExtendEvent(protocol, 0, reinterpret_cast<uintptr_t>(data), size,
                                        &tagged->event);
  boot_services().FreePool(tagged);
  return status;
}

}  // namespace

EFI_STATUS measure_tagged_data(const void* data, uint32_t size, measured_event event) {
  const measured_event_entry& entry = MEASURED_EVENTS[static_cast<uint32_t>(event)];
  EFI_TCG2_PROTOCOL* tcg2 = nullptr;
  EFI_CC_MEASUREMENT_PROTOCOL* cc = nullptr;
  EFI_STATUS status = EFI_SUCCESS;

  if (locate_protocol(EFI_TCG2_PROTOCOL_GUID, tcg2) == EFI_SUCCESS) {
    status = extend_and_log(tcg2, entry.pcr_index, entry, data, size);
  } else if (locate_protocol(EFI_CC_MEASUREMENT_PROTOCOL_GUID, cc) == EFI_SUCCESS) {
    uint32_t mr_index = 0;
    status = cc->MapPcrToMrIndex(cc, entry.pcr_index, &mr_index);
    if (status == EFI_SUCCESS) status = extend_and_log(&cc->common, mr_index, entry, data, size);
  } else {
    return EFI_UNSUPPORTED;
  }

  if (status != EFI_SUCCESS) {
    log_message(LOG_WARNING "WARNING: Failed to measure data for event %d: 0x%lx\n",
                static_cast<int>(event), status);
  }
  return status;
}

}  // namespace efi
