// Files named in the load options, and the initrd.
#include "efi/files/initrd.h"
#include "efi/files/loader.h"
#include "efi/firmware/pages.h"
#include "efi/firmware/services.h"
#include "efi/options/settings.h"
#include "tests/efi/checked_firmware.h"

namespace {

using namespace efi;

const bytes A = noise(1500);
const bytes B = noise(3000);
const std::u16string LONGEST_NAME(255, 'n');

struct file_firmware : checked<full_firmware> {
  explicit file_firmware(std::u16string_view options) {
    set_load_options(options);
    own_volume.files.insert({{u"dir\\c", {{3}}},
                             {u"dir", {.content = A, .attributes = 0x10}},
                             {u"b", {{2}}},
                             {u"empty", {{}}},
                             {LONGEST_NAME, {{4}}},
                             {u"cut", {A, 1501}},
                             {u"huge", {{}, 0x100000001}},
                             {u"almost", {{}, 0xfffff000 - 1499}}});
  }

  // What was loaded, if anything. The pages are given back.
  std::pair<EFI_STATUS, bytes> load(uint32_t soft_limit = UINT32_MAX,
                                    uint32_t hard_limit = UINT32_MAX) {
    uint32_t size = 1;
    const EFI_STATUS status =
        load_files_named_by_option(image, u"f=", soft_limit, hard_limit, &address, &size);
    if (status != EFI_SUCCESS) {
      EXPECT_EQ(std::pair(address, size),
                status == EFI_NOT_READY ? std::pair(0U, 0U) : std::pair(1U, 1U));
      return {status, {}};
    }
    const bytes content = bytes_at(pointer_to(address), size);
    release_pages(size, address);
    return {status, content};
  }

  [[nodiscard]] bytes initrd() const {
    const bytes record = table(INITRD_TABLE).value();
    return bytes_at(pointer_to(number_at(record, 0)), number_at(record, 4));
  }

  uint32_t address = 1;
};

TEST(Files, AreFoundAnywhereInTheOptionsAndLaidBackToBack) {
  const std::pair<std::u16string, bytes> cases[] = {
      {u"x f=a y", A},
      {u"f=\\/dir/c\nconf=b", {3, 2}},
      {{u"f=b\0f=b", 7}, {2, 2}},
      {u"f=a f=1:b f=empty f=0:dir/c f=a", join({A, B, {3}, A})},
      {u"f= f=/ f=b", {2}},
      {u"f=" + LONGEST_NAME + u"nnf=b", {4, 2}},
      {u"f=empty", {}},
      {u"f=", {}},
      {u"", {}},
  };
  for (const auto& [options, content] : cases) {
    file_firmware firmware(options);
    EXPECT_EQ(firmware.load(), std::pair(content.empty() ? EFI_NOT_READY : EFI_SUCCESS, content));
    EXPECT_EQ(firmware.take_messages(), "");
    EXPECT_LE(firmware.count("LocateProtocol"), 1U);
  }
}

TEST(Files, UseTheSlackOfTheLastPage) {
  file_firmware firmware(u"f=a f=a f=b");
  EXPECT_EQ(firmware.load().second, join({A, A, {2}}));
  EXPECT_EQ(firmware.count("AllocatePages"), 1U);
}

TEST(Files, PreferTheSoftLimit) {
  const std::tuple<uint32_t, uint32_t, uint32_t> cases[] = {{0x40001fff, 0x40005fff, 0x40001000},
                                                            {0x3fffffff, 0x40005fff, 0x40005000},
                                                            {0x40005fff, 0x40001fff, 0x40001000}};
  for (const auto& [soft_limit, hard_limit, address] : cases) {
    file_firmware firmware(u"f=a");
    EXPECT_EQ(firmware.load(soft_limit, hard_limit).second, A);
    EXPECT_EQ(firmware.address, address);
  }
}

TEST(Files, NullOptionsAreEmptyAndNullResultsRefused) {
  file_firmware firmware(u"f=a");
  EXPECT_EQ(load_files_named_by_option(firmware.image, u"f=", 0, 0, &firmware.address, nullptr),
            EFI_INVALID_PARAMETER);
  firmware.image.LoadOptions = nullptr;
  EXPECT_EQ(firmware.load().first, EFI_NOT_READY);
}

TEST(Files, AFailureIsReportedAndLeavesNothing) {
  const std::string no_memory = error("Failed to allocate memory for files");
  const struct {
    const char16_t* options;
    const char* failing;
    EFI_STATUS status;
    std::string message;
  } cases[] = {
      {u"f=a f=no/\u00e9", "", EFI_NOT_FOUND, error("Failed to open file: no\\\xe9")},
      {u"f=7:b", "", EFI_NOT_FOUND, error("Failed to open file: 7:b")},
      {u"f=1:", "", EFI_LOAD_ERROR, warning("Unexpected device path node type: (7f, ff)")},
      {u"f=1:b f=cut", "", EFI_LOAD_ERROR, error("Failed to read file")},
      {u"f=dir", "AllocatePages", EFI_LOAD_ERROR, error("Failed to read file")},
      {u"f=huge", "", EFI_OUT_OF_RESOURCES, no_memory},
      {u"f=a f=almost", "", EFI_OUT_OF_RESOURCES, no_memory},
      {u"f=a", "AllocatePages", DEVICE_ERROR, no_memory},
      {u"f=a", "HandleProtocol", DEVICE_ERROR, error("Failed to handle fs_proto")},
      {u"f=a", "OpenVolume", DEVICE_ERROR, error("Failed to open volume")},
      {u"f=1:b", "OpenVolume", DEVICE_ERROR, error("Failed to open volume")},
      {u"f=a", "GetInfo", DEVICE_ERROR, error("Failed to get file info")},
      {u"f=a", "Read", DEVICE_ERROR, error("Failed to read file")},
  };
  for (const auto& [options, failing, status, message] : cases) {
    file_firmware firmware(options);
    firmware.fail(failing);
    EXPECT_EQ(firmware.load().first, status) << message;
    EXPECT_EQ(firmware.take_messages(), message);
  }
}

TEST(Files, AVolumeThatIsNotThereFallsBackToTheImagesOwn) {
  file_firmware firmware(u"f=1:b");
  firmware.fail("OpenVolume", EFI_NOT_FOUND);
  EXPECT_EQ(firmware.load().second, bytes{2});
}

TEST(Initrd, ComesFromTheProviderFirstAndIsThenMeasured) {
  file_firmware firmware(u"initrd=a");
  fake_initrd_provider provider(B);
  EXPECT_EQ(obtain_initrd(firmware.image, 0x40001fff, 0x40005fff), EFI_SUCCESS);
  EXPECT_EQ(firmware.table(INITRD_TABLE), words({0x40005000, 3000}));
  EXPECT_EQ(firmware.initrd(), B);
  EXPECT_EQ(firmware.tpm.measurements.at(0).data, B);
  EXPECT_EQ(firmware.take_messages(),
            line("Loaded initrd from ZERAK_EFI_INITRD_MEDIA_GUID device path") +
                line("Measured initrd data into PCR 9"));
}

TEST(Initrd, FallsBackToFilesOnlyIfTheProviderIsNotFound) {
  const struct {
    const char* failing;
    EFI_STATUS failure;
    EFI_STATUS status;
  } cases[] = {{"LocateDevicePath", EFI_NOT_FOUND, EFI_SUCCESS},
               {"AllocatePages", EFI_NOT_FOUND, EFI_SUCCESS},
               {"HandleProtocol", EFI_UNSUPPORTED, EFI_UNSUPPORTED},
               {"LoadFile", EFI_NOT_FOUND, EFI_LOAD_ERROR}};
  for (const auto& [failing, failure, status] : cases) {
    file_firmware firmware(u"initrd=a");
    fake_initrd_provider provider(B);
    firmware.fail(failing, failure);
    EXPECT_EQ(obtain_initrd(firmware.image, UINT32_MAX, UINT32_MAX), status);
    EXPECT_THAT(firmware.tpm.measurements, IsEmpty());
    if (status == EFI_SUCCESS) {
      EXPECT_EQ(firmware.initrd(), A);
    } else {
      EXPECT_EQ(firmware.take_messages(), error("Failed to load initrd: 0x" + hex(status)));
    }
  }
}

TEST(Initrd, ThatCannotBePublishedGivesAllItsRoomBack) {
  checked<> firmware;
  fake_initrd_provider provider(noise(9000));
  firmware.before["AllocatePages"] = [&] { provider.initrd = {1}; };
  firmware.fail("InstallConfigurationTable");
  EXPECT_EQ(obtain_initrd(firmware.image, UINT32_MAX, UINT32_MAX), DEVICE_ERROR);
  EXPECT_THAT(firmware.take_allocations(), IsEmpty());
}

TEST(Initrd, NoneIsNoFailure) {
  checked<> firmware;
  firmware.set_load_options(u"initrd=a");
  EXPECT_EQ(obtain_initrd(firmware.image, UINT32_MAX, UINT32_MAX), EFI_SUCCESS);
  EXPECT_EQ(firmware.take_messages(), error("Failed to handle fs_proto"));

  fake_initrd_provider provider(B);
  opt_noinitrd = true;
  EXPECT_EQ(obtain_initrd(firmware.image, UINT32_MAX, UINT32_MAX), EFI_SUCCESS);
  EXPECT_FALSE(firmware.table(INITRD_TABLE));
}

TEST(Initrd, StaysNearTheKernel) {
  EXPECT_EQ(initrd_limit(0x08208000), 0x28000000U);
  EXPECT_EQ(initrd_limit(0xdfe08000), 0xffc00000);
  EXPECT_EQ(initrd_limit(0xe0008000), 0xffffffff);
}

TEST(Initrd, LiesBelowItsLimitInAWholeBoot) {
  for (const bool from_provider : {false, true}) {
    file_firmware firmware(u"initrd=a");
    std::optional<fake_initrd_provider> provider;
    if (from_provider) provider.emplace(B);
    // The kernel goes here, which puts the limit in the middle of the RAM.
    firmware.memory.layout.insert(firmware.memory.layout.begin(),
                                  free_range(0x21000000, 0x2200000));

    ASSERT_EQ(firmware.boot(), EFI_SUCCESS);
    EXPECT_EQ(firmware.table(INITRD_TABLE), words({0x40fff000, from_provider ? 3000U : 1500U}));
  }
}

}  // namespace
