#include "efi/exit/pci.h"

#include "tests/efi/checked_firmware.h"

namespace {

TEST(Pci, DisconnectsWhatIsBehindBridgesAndThenStopsThem) {
  checked<> firmware;
  fake_pci_device failing_bridge(0, 0x0604, 0x0007);
  fake_pci_device root_bridge(0, 0x0604, 0x0507);
  fake_pci_device idle_bridge(1, 0x0604, 0x0003);
  fake_pci_device inner_bridge(1, 0x0604, 0x0007);
  fake_pci_device built_in(0, 0x0200, 0x0007);
  fake_pci_device display(1, 0x0300, 0x0007);
  fake_pci_device network(2, 0x0200, 0x0007);
  firmware.fail("Pci.Write");
  firmware.before["Pci.Write"] = [&] { EXPECT_FALSE(network.handle.connected); };
  efi::stop_pci_bridge_dma();

  const auto state = [](const fake_pci_device& device) {
    return hex(device.registers.at(4)) + (device.handle.connected ? "" : " disconnected");
  };
  EXPECT_EQ(state(root_bridge), "503");
  EXPECT_EQ(state(idle_bridge), "3 disconnected");
  EXPECT_EQ(state(inner_bridge), "3 disconnected");
  EXPECT_EQ(state(built_in), "7");
  EXPECT_EQ(state(display), "7");
  EXPECT_EQ(state(network), "7 disconnected");
  EXPECT_EQ(firmware.count("Pci.Write"), 3U);
  EXPECT_EQ(firmware.take_messages(), error("Failed to disable PCI busmastering"));
}

TEST(Pci, ReportsWhyItHasNoHandles) {
  const std::string no_handles = error("Failed to locate PCI I/O handles'");
  const std::tuple<const char*, EFI_STATUS, size_t, std::string> cases[] = {
      {"LocateHandle", EFI_NOT_FOUND, 0, ""},
      {"LocateHandle", DEVICE_ERROR, 0, no_handles},
      {"LocateHandle", EFI_NOT_FOUND, 1, no_handles},
      {"AllocatePool", DEVICE_ERROR, 0, error("Failed to allocate memory for 'pci_handle'")}};
  for (const auto& [service, failure, good_calls, message] : cases) {
    checked<full_firmware> firmware;
    firmware.fail(service, failure, good_calls);
    efi::stop_pci_bridge_dma();
    EXPECT_EQ(firmware.take_messages(), message);
    EXPECT_EQ(firmware.count("HandleProtocol"), 0U);
  }
}

}  // namespace
