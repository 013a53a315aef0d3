// Boots over and over with every service present, and lets each firmware call fail in turn.
#include "tests/efi/checked_firmware.h"

namespace {

using testing::StartsWith;

struct scene {
  const char* name;
  const char16_t* options;
  fake_tpm::kind measurement;
  bool has_provider;
  bool map_changes_at_exit;
};

void PrintTo(const scene& value, std::ostream* out) {
  *out << value.name;
}

// What the kernel keeps besides the tables and the initrd.
void expect_only_the_kernels_allocations(fake_firmware& firmware) {
  std::vector<testing::Matcher<std::string>> kept = {"pages 40003000+2000000", EndsWith("+200000"),
                                                     StartsWith("pool"),   // the command line
                                                     StartsWith("pool")};  // the runtime map
  const bool tree_from_file = property_of(firmware.kernel_tree(), "/", "from") == bytes{'f'};
  if (tree_from_file) kept.emplace_back(EndsWith("+1000"));
  EXPECT_THAT(firmware.take_allocations(), testing::UnorderedElementsAreArray(kept));
}

// Returns the number of calls.
size_t boot(const scene& setting, std::optional<size_t> failing_call) {
  checked<full_firmware> firmware(setting.measurement);
  std::optional<fake_initrd_provider> provider;
  if (setting.has_provider) provider.emplace(noise(5000));
  if (setting.map_changes_at_exit) firmware.fail("ExitBootServices", EFI_INVALID_PARAMETER);
  firmware.set_load_options(setting.options);
  firmware.failing_call = failing_call;

  const EFI_STATUS status = firmware.boot();
  SCOPED_TRACE(failing_call ? "failing " + firmware.calls.at(*failing_call) : "failing nothing");
  if (status == EFI_SUCCESS) {
    expect_only_the_kernels_allocations(firmware);
  } else {
    EXPECT_TRUE(failing_call);
    EXPECT_THAT(firmware.take_messages(), HasSubstr("ERROR: "));
    EXPECT_THAT(firmware.take_allocations(), IsEmpty());
    EXPECT_FALSE(firmware.table(DISPLAY_TABLE));
  }
  return firmware.calls.size();
}

class EveryCallFailsOnce : public testing::TestWithParam<scene> {};

TEST_P(EveryCallFailsOnce, AndTheBootEndsCleanly) {
  const size_t calls = boot(GetParam(), std::nullopt);
  for (size_t call = 0; call < calls; ++call) {
    SCOPED_TRACE(call);
    boot(GetParam(), call);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boot, EveryCallFailsOnce,
    testing::Values(
        scene{"Files", u"initrd=a initrd=1:b dtb=dtb video=efifb:auto efi=disable_early_pci_dma",
              fake_tpm::TCG2, false, false},
        scene{"ProviderAndRetry", u"video=efifb:list efi=debug", fake_tpm::CC, true, true}));

}  // namespace
