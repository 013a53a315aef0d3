#include "efi/security/event_log.h"
#include "efi/security/measurement.h"
#include "tests/efi/checked_firmware.h"

namespace {

using namespace efi;

const bytes HEAD = agile_log_head();
const bytes EVENT = agile_event(1, {1, 2, 3});

bytes log_table(const bytes& log, size_t final_events_bytes, uint8_t version) {
  return join(
      {words({static_cast<uint32_t>(log.size()), static_cast<uint32_t>(final_events_bytes)}),
       {version},
       log,
       bytes(3)});
}

bytes final_events(uint64_t count, const bytes& events) {
  return join({le(uint64_t{1}), le(count), events});
}

TEST(EventLog, EndsWithItsLastEntryIfThatIsWellFormed) {
  const struct {
    const char* what;
    bytes earlier;
    bytes last;
    bool copied;
  } cases[] = {
      {"good", join({HEAD, EVENT}), EVENT, true},
      {"of type 0", HEAD, agile_event(0, {1}), true},
      {"without data", HEAD, agile_event(1, {}), true},
      {"of type 0 without data", HEAD, agile_event(0, {}), false},
      {"the head itself", {}, HEAD, false},
      {"unknown algorithm", HEAD, agile_event(1, {1}, 12), false},
      {"other digest count", HEAD, with_word(EVENT, 8, 1), false},
      {"size beyond 32 bits", HEAD, agile_event(1, {}, 11, 0xffffffc0), false},
      {"head's PCR", with_word(HEAD, 0, 1), EVENT, false},
      {"head's type", with_word(HEAD, 4, 1), EVENT, false},
      {"head's digest", with_word(HEAD, 24, 1), EVENT, false},
      {"head's signature", with_word(HEAD, 44, 0x2033'3074), EVENT, false},
      {"no algorithms", with_word(HEAD, 56, 0), with_word(EVENT, 8, 0), false},
      {"algorithms beyond the head", with_word(HEAD, 56, 9999), with_word(EVENT, 8, 9999), false},
  };
  for (const auto& [what, earlier, last, copied] : cases) {
    checked<> firmware;
    fake_tpm tpm(fake_tpm::TCG2);
    tpm.set_log(2, earlier, last);
    collect_tpm_event_log();
    EXPECT_EQ(firmware.table(EVENT_LOG_TABLE),
              log_table(copied ? join({earlier, last}) : earlier, 0, 2))
        << what;
  }
}

TEST(EventLog, CountsTheFinalEventsUpToTheFirstBadOne) {
  const bytes bad = agile_event(1, {1}, 12);
  const std::pair<bytes, size_t> cases[] = {
      {final_events(0, {}), 0},
      {final_events(2, join({EVENT, EVENT})), 2 * EVENT.size()},
      {final_events(0x100000001, EVENT), EVENT.size()},
      {final_events(0x80000000, {}), 0},
      {final_events(0x7fffffff, join({EVENT, bad, EVENT})), EVENT.size()},
      {final_events(3, join({EVENT, agile_event(1, {}, 11, 0xffffffb0)})), EVENT.size()},
  };
  for (const auto kind : {fake_tpm::TCG2, fake_tpm::CC}) {
    for (const auto& [table, seen_bytes] : cases) {
      checked<> firmware;
      fake_tpm tpm(kind);
      tpm.set_log(2, HEAD, EVENT);
      firmware.add_table(kind == fake_tpm::CC ? CC_FINAL_EVENTS_TABLE : TCG2_FINAL_EVENTS_TABLE,
                         table);
      collect_tpm_event_log();
      EXPECT_EQ(firmware.table(EVENT_LOG_TABLE), log_table(join({HEAD, EVENT}), seen_bytes, 2));
    }
  }
}

TEST(EventLog, FallsBackToTheOlderFormat) {
  checked<> firmware;
  fake_tpm tpm(fake_tpm::TCG2);
  firmware.add_table(TCG2_FINAL_EVENTS_TABLE, final_events(1, EVENT));
  tpm.logs[2] = {0, 0};
  collect_tpm_event_log();
  EXPECT_FALSE(firmware.table(EVENT_LOG_TABLE));

  const bytes last = join({noise(28), le(10), noise(10)});
  tpm.set_log(1, noise(501), last);
  collect_tpm_event_log();
  EXPECT_EQ(firmware.table(EVENT_LOG_TABLE), log_table(join({noise(501), last}), 0, 1));
}

TEST(EventLog, MayBeEmpty) {
  checked<> firmware;
  fake_tpm tpm(fake_tpm::TCG2);
  tpm.set_log(2, {}, {0});
  tpm.logs[2].last_entry = 0;
  collect_tpm_event_log();
  EXPECT_EQ(firmware.table(EVENT_LOG_TABLE), log_table({}, 0, 2));
}

TEST(EventLog, WhoseSizeWouldWrapIsNotCopied) {
  for (const uint32_t data_size : {0xffffffffU, 0xffffffd4U, 0U}) {
    checked<> firmware;
    fake_tpm tpm(fake_tpm::TCG2);
    tpm.set_log(1, bytes(4), join({bytes(28), le(data_size)}));
    if (data_size == 0) std::swap(tpm.logs[1].location, tpm.logs[1].last_entry);
    collect_tpm_event_log();
    EXPECT_FALSE(firmware.table(EVENT_LOG_TABLE));
    EXPECT_EQ(firmware.take_messages(), error("Unable to allocate memory for event log"));
  }
}

bytes tagged_event(uint32_t index, uint32_t tag, std::string_view description) {
  const auto size = static_cast<uint32_t>(description.size() + 1);
  return join(
      {words({26 + size, 14}), {1, 0}, words({index, 6, tag, size}), text_value(description)});
}

TEST(Measurement, GoesToTcg2OrElseToTheCcProtocol) {
  checked<> firmware;
  EXPECT_EQ(measure_tagged_data("abc", 3, measured_event::initrd), EFI_UNSUPPORTED);

  fake_tpm cc(fake_tpm::CC);
  EXPECT_EQ(measure_tagged_data("abc", 3, measured_event::initrd), EFI_SUCCESS);
  fake_tpm tcg2(fake_tpm::TCG2);
  EXPECT_EQ(measure_tagged_data("de", 2, measured_event::load_options), EFI_SUCCESS);

  ASSERT_EQ(cc.measurements.size(), 1U);
  EXPECT_EQ(cc.measurements[0].data, bytes_of("abc"));
  EXPECT_EQ(cc.measurements[0].event, tagged_event(109, 0x8f3b22ec, "Zerak initrd"));
  EXPECT_EQ(tcg2.measurements.at(0).event,
            tagged_event(9, 0x8f3b22ed, "LOADED_IMAGE::LoadOptions"));
  EXPECT_EQ(firmware.take_messages(), "");
}

TEST(Measurement, AFailureIsAWarning) {
  for (const char* service : {"MapPcrToMrIndex", "AllocatePool", "HashLogExtendEvent"}) {
    checked<> firmware;
    fake_tpm cc(fake_tpm::CC);
    firmware.fail(service);
    EXPECT_EQ(measure_tagged_data("abc", 3, measured_event::load_options), DEVICE_ERROR);
    EXPECT_EQ(firmware.take_messages(), warning("Failed to measure data for event 1: 0x80000007"));
  }
}

}  // namespace
