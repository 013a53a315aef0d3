// The exit from boot services and the runtime map.
#include "efi/exit/boot_services.h"
#include "efi/firmware/services.h"
#include "efi/kernel/tree.h"
#include "tests/efi/checked_firmware.h"

namespace {

using addresses = std::vector<uint64_t>;

constexpr size_t DESCRIPTOR = fake_memory::DESCRIPTOR_BYTES;

// The final memory map, found the way that the kernel finds it.
bytes final_map(const fake_firmware& firmware) {
  const bytes tree = firmware.kernel_tree();
  EXPECT_EQ(number_of(tree, "/chosen", "zerak,uefi-mmap-desc-size"), DESCRIPTOR);
  EXPECT_EQ(number_of(tree, "/chosen", "zerak,uefi-mmap-desc-ver"), 1U);
  bytes map = bytes_at(reinterpret_cast<void*>(number_of(tree, "/chosen", "zerak,uefi-mmap-start")),
                       number_of(tree, "/chosen", "zerak,uefi-mmap-size"));
  EXPECT_EQ(map.size(), firmware.memory.map().size() * DESCRIPTOR);
  EXPECT_EQ(map, slice(firmware.table(MEMORY_MAP_TABLE).value(), 24, map.size()));
  return map;
}

// Those that are not 0.
addresses virtual_addresses(const bytes& map) {
  addresses found;
  for (size_t at = 0; at < map.size(); at += DESCRIPTOR) {
    found.push_back(number_at<uint64_t>(map, at + 16));
  }
  std::erase(found, 0);
  return found;
}

void add_runtime_regions(fake_firmware& firmware, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    firmware.memory.layout.push_back(
        runtime_range(0xa0000000 + 0x10000 * firmware.memory.layout.size(), 1));
  }
  ++firmware.memory.map_key;
}

TEST(RuntimeMap, PacksTheRegionsInTheOrderOfTheMap) {
  checked<> firmware;
  firmware.memory.layout = {firmware.memory.layout[0],     runtime_range(0x8fe10000, 16),
                            runtime_range(0x8fe23000, 3),  runtime_range(0x90000000, 512),
                            runtime_range(0x8ff00000, 1),  runtime_range(0x90600000, 511),
                            runtime_range(0x90900000, 512)};
  ASSERT_EQ(firmware.boot(), EFI_SUCCESS);

  const bytes map = final_map(firmware);
  EXPECT_EQ(virtual_addresses(map),
            (addresses{0x20000000, 0x20013000, 0x20200000, 0x20400000, 0x20410000, 0x20610000}));
  EXPECT_EQ(firmware.virtual_map, slice(map, map.size() - 6 * DESCRIPTOR, 6 * DESCRIPTOR));
}

TEST(RuntimeMap, IsLeftOutOnRequestOrIfTheFirmwareCannotTakeIt) {
  const std::tuple<const char16_t*, uint32_t, bool> cases[] = {
      {u"efi=novamap", 0x80, false}, {u"", 0xff7f, false}, {u"", 0x80, true}};
  for (const auto& [options, supported, mapped] : cases) {
    checked<> firmware;
    firmware.set_load_options(options);
    firmware.add_table(RT_PROPERTIES_TABLE, words({0x00080001, supported}));
    ASSERT_EQ(firmware.boot(), EFI_SUCCESS);
    EXPECT_EQ(firmware.virtual_map.has_value(), mapped);
    EXPECT_THAT(virtual_addresses(final_map(firmware)),
                ElementsAre(mapped ? 0x20003000U : 0x8fe23000));
  }
}

TEST(RuntimeMap, ThatTheFirmwareRefusesIsMarkedSo) {
  checked<> firmware;
  firmware.fail("SetVirtualAddressMap");
  ASSERT_EQ(firmware.boot(), EFI_SUCCESS);
  EXPECT_THAT(virtual_addresses(final_map(firmware)), ElementsAre(UINT64_MAX));
}

TEST(RuntimeMap, ThatOutgrowsItsBufferStopsTheExit) {
  // The map has four descriptors when the buffer is sized, and one of them is a runtime region.
  for (const uint64_t more : {35U, 36U}) {
    checked<> firmware;
    firmware.before["AllocatePages"] = [&] {
      if (firmware.count("AllocatePages") == 1) add_runtime_regions(firmware, more);
    };
    EXPECT_EQ(firmware.boot(), more == 35 ? EFI_SUCCESS : EFI_LOAD_ERROR);
    EXPECT_EQ(firmware.table(MEMORY_MAP_TABLE).has_value(), more == 35);
  }
}

TEST(Exit, IsTriedOnceMoreWithAMapThatHasGrown) {
  checked<> firmware;
  firmware.before["ExitBootServices"] = [&] {
    if (firmware.count("ExitBootServices") == 0) add_runtime_regions(firmware, 32);
  };
  ASSERT_EQ(firmware.boot(), EFI_SUCCESS);
  EXPECT_THAT(std::vector(firmware.calls.end() - 5, firmware.calls.end()),
              ElementsAre("GetMemoryMap", "ExitBootServices", "GetMemoryMap", "ExitBootServices",
                          "SetVirtualAddressMap"));
  EXPECT_EQ(virtual_addresses(final_map(firmware)), virtual_addresses(*firmware.virtual_map));
  EXPECT_EQ(firmware.virtual_map->size(), 33 * DESCRIPTOR);
  EXPECT_EQ(virtual_addresses(*firmware.virtual_map).front(), 0x20003000U);
}

TEST(Exit, FailsIfTheMapKeepsChangingOrOutgrowsItsRecord) {
  const std::pair<uint64_t, size_t> cases[] = {{1, 2}, {33, 1}};
  for (const auto& [growth, attempts] : cases) {
    checked<> firmware;
    firmware.before["ExitBootServices"] = [&, more = growth] {
      add_runtime_regions(firmware, more);
    };
    EXPECT_EQ(firmware.boot(), EFI_LOAD_ERROR);
    EXPECT_EQ(firmware.count("ExitBootServices"), attempts);
    EXPECT_TRUE(firmware.table(MEMORY_MAP_TABLE));
  }
}

TEST(Exit, IsNotTriedAgainIfTheCallbackFailsOnTheNewMap) {
  checked<> firmware;
  firmware.fail("ExitBootServices", EFI_INVALID_PARAMETER);
  const auto fails_second_time = [](efi::memory_map_record&, void* calls) {
    return ++*static_cast<int*>(calls) == 2 ? DEVICE_ERROR : EFI_SUCCESS;
  };
  int calls = 0;
  EXPECT_EQ(efi::exit_boot_services_with_map(&firmware.handles.front(), &calls, fails_second_time),
            DEVICE_ERROR);
  EXPECT_EQ(firmware.count("ExitBootServices"), 1U);
}

TEST(Exit, NeedsThePlaceholders) {
  const efi::memory_map_record map = {};
  bytes without_node = make_tree({});
  bytes too_short = make_tree({{"/chosen", "zerak,uefi-mmap-start", cells({0})}});
  EXPECT_FALSE(efi::describe_memory_map(without_node.data(), map));
  EXPECT_FALSE(efi::describe_memory_map(too_short.data(), map));
}

}  // namespace
