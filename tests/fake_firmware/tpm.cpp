/*
 * Keeps event logs and records measurements behind either of two protocols. The constructor
 * registers the object under the identifier of the chosen kind, with the same log and measuring
 * callbacks for both. A test calls set_log before the log is asked for, and reads `measurements`
 * afterwards, in the order of the calls.
 */
#include "tests/fake_firmware/tpm.h"

namespace {

// measurement_protocol is the first part of the larger protocol, so both share an address; the
// static_cast then steps down to the fake.
fake_tpm& tpm_of(measurement_protocol* protocol) {
  return *static_cast<fake_tpm*>(reinterpret_cast<EFI_CC_MEASUREMENT_PROTOCOL*>(protocol));
}

EFI_STATUS get_event_log(measurement_protocol* protocol, EFI_TCG2_EVENT_LOG_FORMAT format,
                         EFI_PHYSICAL_ADDRESS* location, EFI_PHYSICAL_ADDRESS* last_entry,
                         uint8_t* truncated) {
  ENTER("GetEventLog");
  const auto& logs = tpm_of(protocol).logs;
  // A format that set_log was not given is refused, and the outputs stay untouched.
  if (!logs.contains(format)) return EFI_INVALID_PARAMETER;
  *location = logs.at(format).location;
  *last_entry = logs.at(format).last_entry;
  *truncated = 0;
  return EFI_SUCCESS;
}

EFI_STATUS hash_log_extend_event(measurement_protocol* protocol, uint64_t flags,
                                 EFI_PHYSICAL_ADDRESS data, uint64_t size,
                                 const EFI_TCG2_EVENT* event) {
  ENTER("HashLogExtendEvent");
  firmware().require(flags == 0, "a measurement with flags");
  tpm_of(protocol).measurements.push_back(
      {bytes_at(reinterpret_cast<void*>(data), size), bytes_at(event, event->Size)});
  return EFI_SUCCESS;
}

EFI_STATUS map_pcr(EFI_CC_MEASUREMENT_PROTOCOL* /*protocol*/, uint32_t pcr, uint32_t* index) {
  ENTER("MapPcrToMrIndex");
  *index = pcr + 100;
  return EFI_SUCCESS;
}

}  // namespace

fake_tpm::fake_tpm(kind protocol)
    : EFI_CC_MEASUREMENT_PROTOCOL{{nullptr, get_event_log, hash_log_extend_event},
                                  protocol == CC ? map_pcr : nullptr} {
  firmware().add_handle(protocol == CC ? "96751a3d-72f4-41a6-a794-ed5d0e67ae6b"
                                       : "607f766c-7455-42be-930b-e4d76db2720f",
                        this);
}

// With 100 bytes of earlier entries, last_entry lies 100 bytes after location.
void fake_tpm::set_log(uint32_t format, const bytes& earlier, const bytes& last) {
  const auto location = reinterpret_cast<uintptr_t>(firmware().add_pool(join({earlier, last})));
  logs[format] = {location, location + earlier.size()};
}

bytes agile_log_head() {
  // The 37 is the size of what follows it: 16 for the text and its zero, 8, 12 for three words,
  // and 1.
  return join({words({0, 3}),
               bytes(20),
               words({37}),
               bytes_of("Spec ID Event03"),
               {0},
               bytes(8),
               words({2, 20 << 16 | 4, 32 << 16 | 11}),
               {0}});
}

bytes agile_event(uint32_t type, const bytes& data, uint16_t second_algorithm,
                  std::optional<uint32_t> claimed_size) {
  // A claimed size changes the size field alone; the data keeps its real length. The second digest
  // has 32 bytes whatever its algorithm.
  return join({words({7, type, 2}), le(uint16_t{4}), noise(20), le(second_algorithm), noise(32),
               le(claimed_size.value_or(data.size())), data});
}
