#include "efi/security/random_seed.h"
#include "tests/efi/checked_firmware.h"

namespace {

using namespace efi;

const bytes RAW(32, 0x11);
const bytes DEFAULT(32, 0x22);
const bytes VARIABLE(64, 0x44);

bytes seed_table(const bytes& seed) {
  return join({le(static_cast<uint32_t>(seed.size())), seed});
}

struct sources {
  bool rng = false;
  bool variable = false;
  std::optional<size_t> earlier = {};
  const char* failing = "";
  EFI_STATUS failure = DEVICE_ERROR;
  size_t good_calls = 0;
};

struct seed_firmware : checked<> {
  explicit seed_firmware(const sources& present) {
    if (present.rng) rng.emplace();
    if (present.variable) add_variable(u"RandomSeed", SEED_TABLE, {VARIABLE});
    if (present.earlier) add_table(SEED_TABLE, seed_table(bytes(*present.earlier, 0x33)));
    fail(present.failing, present.failure, present.good_calls);
  }

  // Whatever happens, no seed byte may be left in freed memory.
  ~seed_firmware() {
    for (const bytes& block : memory.freed_pool) {
      EXPECT_THAT(slice(block, 4, block.size() - 4), testing::Each(0));
    }
  }

  std::optional<fake_rng> rng;
};

TEST(Seed, JoinsWhatItsSourcesGive) {
  const struct {
    sources present;
    bytes seed;
    bytes rest = {};
  } cases[] = {
      {{.rng = true}, RAW},
      {{.rng = true, .failing = "GetRNG", .failure = EFI_UNSUPPORTED}, DEFAULT},
      {{.variable = true}, VARIABLE},
      {{true, true, 512}, join({RAW, VARIABLE, bytes(512, 0x33)})},
      {{true, false, 513}, RAW},
      {{true, false, 0}, RAW},
      {{true, true, {}, "GetRNG"}, VARIABLE, bytes(32, 0xaf)},
      {{true, true, {}, "SetVariable"}, RAW, bytes(64)},
      {{true, true, {}, "GetVariable", DEVICE_ERROR, 1}, RAW, bytes(64)},
  };
  for (const auto& [present, seed, rest] : cases) {
    seed_firmware firmware(present);
    EXPECT_EQ(install_random_seed_table(), EFI_SUCCESS);
    EXPECT_EQ(firmware.table(SEED_TABLE), join({seed_table(seed), rest}));
    EXPECT_EQ(firmware.variables.empty(), rest != bytes(64));
    EXPECT_EQ(firmware.memory.freed_pool.size(), present.earlier == 512 ? 1U : 0U);
    EXPECT_EQ(firmware.take_messages(), "");
  }
}

TEST(Seed, WithoutNewBytesTheEarlierTableStays) {
  const std::string nothing =
      warning("Failed to obtain seed from EFI_RNG_PROTOCOL or EFI variable");
  const std::string retaining = "EFI stub: WARNING: Retaining bootloader-supplied seed only";
  const std::tuple<sources, EFI_STATUS, std::string> cases[] = {
      {{false, false, 100}, EFI_NOT_FOUND, ""},
      {{true, false, 100, "GetRNG"}, DEVICE_ERROR, nothing + retaining},
      {{false, true, {}, "SetVariable"}, DEVICE_ERROR, nothing},
      {{true, true, 100, "InstallConfigurationTable"}, DEVICE_ERROR, nothing + retaining},
      {{true, true, 513, "AllocatePool"},
       DEVICE_ERROR,
       warning("Failed to allocate memory for RNG seed.") + retaining},
  };
  for (const auto& [present, status, messages] : cases) {
    seed_firmware firmware(present);
    const std::optional<bytes> before = firmware.table(SEED_TABLE);
    EXPECT_EQ(install_random_seed_table(), status);
    EXPECT_EQ(firmware.table(SEED_TABLE), before);
    EXPECT_EQ(firmware.take_messages(), messages);
  }
}

TEST(Seed, BytesCanBeReadDirectly) {
  checked<> firmware;
  bytes buffer(32);
  EXPECT_EQ(rng_read_bytes(32, buffer.data()), EFI_NOT_FOUND);
  fake_rng rng;
  EXPECT_EQ(rng_read_bytes(32, buffer.data()), EFI_SUCCESS);
  EXPECT_EQ(buffer, DEFAULT);
}

}  // namespace
