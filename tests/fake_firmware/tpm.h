// Measured boot in the fake firmware.
#pragma once

#include "efi/uefi/measurement_protocols.h"
#include "tests/fake_firmware/firmware.h"

// Offers either protocol. The one for confidential computing maps PCR n to register n + 100.
struct fake_tpm : EFI_CC_MEASUREMENT_PROTOCOL {
  enum kind { TCG2, CC };
  explicit fake_tpm(kind protocol);

  // The log of that format ends with the entry `last`.
  void set_log(uint32_t format, const bytes& earlier, const bytes& last);

  struct log {
    uint64_t location;
    uint64_t last_entry;
  };
  std::map<uint32_t, log> logs;

  struct measurement {
    bytes data;
    bytes event;
  };
  std::vector<measurement> measurements;
};

// The first entry of a crypto-agile log, with SHA-1 (4) and SHA-256 (11).
bytes agile_log_head();

// An entry of such a log. `second_algorithm` and `claimed_size` can make it a bad one.
bytes agile_event(uint32_t type, const bytes& data, uint16_t second_algorithm = 11,
                  std::optional<uint32_t> claimed_size = {});
