// The sequence from the entry to the hand-over.
#include "tests/efi/checked_firmware.h"

namespace {

TEST(Boot, TakesItsStepsInOrder) {
  checked<full_firmware> firmware;
  firmware.set_load_options(u"initrd=a dtb=dtb video=efifb:auto efi=disable_early_pci_dma");
  ASSERT_EQ(firmware.boot(), EFI_SUCCESS);

  EXPECT_EQ(firmware.take_messages(),
            line("Booting Zerak Kernel...") + line("Entering in SVC mode with MMU enabled") +
                line("Loaded initrd from command line option") +
                line("Using DTB from command line") + line("Exiting boot services..."));
  const std::vector<std::string> landmarks = {"HashLogExtendEvent",
                                              "SetMode",
                                              "GetEventLog",
                                              "Open",
                                              "GetRNG",
                                              "Open",
                                              "DisconnectController",
                                              "Pci.Write",
                                              "ExitBootServices",
                                              "SetVirtualAddressMap"};
  std::vector<std::string> calls = firmware.calls;
  std::erase_if(calls, [&](const auto& call) { return std::ranges::count(landmarks, call) == 0; });
  EXPECT_EQ(calls, landmarks);
  EXPECT_EQ(firmware.calls.end()[-3], "GetMemoryMap");

  EXPECT_EQ(firmware.handed_over->kernel_address, 0x40008000U);
  EXPECT_EQ(firmware.table(MEMRESERVE_TABLE), bytes(16));
  for (const char* table : {CPU_STATE_TABLE, MEMRESERVE_TABLE, INITRD_TABLE}) {
    EXPECT_EQ(firmware.table_type(table), 2U);
  }
  for (const char* table : {MEMORY_MAP_TABLE, DISPLAY_TABLE, EVENT_LOG_TABLE, SEED_TABLE}) {
    EXPECT_EQ(firmware.table_type(table), 9U);
  }
}

TEST(Boot, IsSilentWhenQuietAndLeavesPciAlone) {
  checked<full_firmware> firmware;
  firmware.set_load_options(u"quiet");
  EXPECT_EQ(firmware.boot(), EFI_SUCCESS);
  EXPECT_EQ(firmware.take_messages(), "");
  EXPECT_EQ(firmware.count("Pci.Read"), 0U);
}

TEST(Boot, TouchesNothingWithAWrongSignature) {
  for (const uint64_t flip : {uint64_t{1}, uint64_t{1} << 32}) {
    checked<> firmware;
    firmware.system.Hdr.Signature ^= flip;
    EXPECT_EQ(firmware.boot(), EFI_INVALID_PARAMETER);
    EXPECT_THAT(firmware.calls, IsEmpty());
  }
}

TEST(Boot, RecordsTheProcessorsStateAtEntryAndExit) {
  const std::tuple<uint32_t, uint32_t, const char*> cases[] = {
      {0x1da, 0x30c51878, "HYP mode with MMU disabled"},
      {0x1df, 0x00c5187d, "SVC mode with MMU enabled"}};
  for (const auto& [cpsr, control, message] : cases) {
    checked<> firmware;
    firmware.cpsr = cpsr;
    firmware.before["SetVirtualAddressMap"] = [&] {
      firmware.cpsr ^= 0x80;
      firmware.sctlr ^= 0x1000;
      firmware.hsctlr ^= 0x1000;
    };
    ASSERT_EQ(firmware.boot(), EFI_SUCCESS);
    EXPECT_EQ(firmware.table(CPU_STATE_TABLE),
              words({cpsr, control, cpsr ^ 0x80, control ^ 0x1000}));
    EXPECT_THAT(firmware.take_messages(), HasSubstr(message));
  }
}

TEST(Boot, NeedsLpae) {
  for (const uint32_t vmsa : {4U, 5U, 7U, 8U}) {
    checked<full_firmware> firmware;
    firmware.mmfr0 = 0xfffffff0 | vmsa;
    const bool refused = vmsa == 4 || vmsa == 8;
    EXPECT_EQ(firmware.boot(), refused ? EFI_UNSUPPORTED : EFI_SUCCESS);
    if (!refused) continue;

    EXPECT_THAT(firmware.take_messages(),
                EndsWith(error("This LPAE kernel is not supported by your CPU")));
    EXPECT_FALSE(firmware.table(CPU_STATE_TABLE));
    EXPECT_EQ(firmware.count("GetEventLog"), 0U);
  }
}

TEST(Boot, ReportsEachFailureWithItsMessageAndStatus) {
  const std::string no_area = error("Unable to allocate memory for uncompressed kernel.") +
                              error("Failed to relocate kernel");
  const std::string closing = error("Failed to update FDT and exit boot services");
  const std::string no_map = error("Unable to retrieve UEFI memory map.") + closing;
  const std::string no_exit = error("Exit boot services failed.") + closing;
  const std::string going_on = line("Generating empty DTB") + line("Exiting boot services...");
  const struct {
    const char* service;
    size_t good_calls;
    EFI_STATUS status;
    std::string messages;
  } cases[] = {
      {"HandleProtocol", 0, DEVICE_ERROR, error("Failed to get loaded image protocol")},
      {"AllocatePool", 0, EFI_OUT_OF_RESOURCES,
       error("getting command line via LOADED_IMAGE_PROTOCOL")},
      {"AllocatePool", 1, DEVICE_ERROR, error("Failed to parse options")},
      {"AllocatePool", 2, DEVICE_ERROR, error("Failed to parse options")},
      {"AllocatePool", 3, DEVICE_ERROR, no_area},
      {"GetMemoryMap", 0, EFI_LOAD_ERROR, no_area},
      {"GetMemoryMap", 1, DEVICE_ERROR, no_area},
      {"AllocatePages", 0, EFI_NOT_FOUND, no_area},
      {"AllocatePool", 4, DEVICE_ERROR, error("allocate_pool() failed")},
      {"InstallConfigurationTable", 0, DEVICE_ERROR, error("install_configuration_table() failed")},
      {"AllocatePool", 5, EFI_SUCCESS, error("Failed to allocate memreserve entry!") + going_on},
      {"InstallConfigurationTable", 1, EFI_SUCCESS,
       error("Failed to install memreserve config table!") + going_on},
      {"GetMemoryMap", 2, EFI_LOAD_ERROR, no_map},
      {"AllocatePool", 6, DEVICE_ERROR, no_map},
      {"AllocatePages", 1, EFI_LOAD_ERROR,
       error("Unable to allocate memory for new device tree.") + closing},
      {"AllocatePool", 7, EFI_LOAD_ERROR, no_exit},
      {"ExitBootServices", 0, EFI_LOAD_ERROR, no_exit},
  };
  for (const auto& [service, good_calls, status, messages] : cases) {
    SCOPED_TRACE(testing::Message() << service << " after " << good_calls);
    checked<> firmware;
    firmware.fail(service, DEVICE_ERROR, good_calls);
    EXPECT_EQ(firmware.boot(), status);
    EXPECT_THAT(firmware.take_messages(), EndsWith(messages));
  }
}

}  // namespace
