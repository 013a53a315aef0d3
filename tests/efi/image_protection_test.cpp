#include "efi/security/image_protection.h"

#include "tests/efi/checked_firmware.h"

namespace {

TEST(ImageProtection, ChangesOnlyWhatIsNeeded) {
  const std::string read_only = "set 1000+300:20000 ";
  const std::string executable = "get 1000+500:8 " + read_only + "set 1300+200:4000 ";
  const std::string not_executable = "get 1000+500:4008 " + read_only + "clear 1000+300:4000 ";
  const struct {
    uint64_t attributes;
    size_t good_calls;
    std::string requests;
    std::string message;
  } cases[] = {
      {0x0008, 3, executable, ""},
      {0x4008, 3, not_executable, ""},
      {0x0008, 0, "get 1000+500:8 ",
       warning("Failed to retrieve memory attributes for image region: 0x80000007")},
      {0x0008, 1, "get 1000+500:8 " + read_only, warning("Failed to remap code region read-only")},
      {0x0008, 2, executable, warning("Failed to remap data region non-executable")},
      {0x4008, 2, not_executable, warning("Failed to remap code region executable")},
  };
  for (const auto& [attributes, good_calls, requests, message] : cases) {
    checked<> firmware;
    efi::protect_image_regions(0x1000, 0x500, 0x300);  // without the protocol, in silence

    fake_memory_attributes protocol(attributes);
    firmware.fail("MemoryAttributes", DEVICE_ERROR, good_calls);
    efi::protect_image_regions(0x1000, 0x500, 0x300);
    EXPECT_EQ(protocol.requests, requests);
    EXPECT_EQ(firmware.take_messages(), message);
  }
}

}  // namespace
