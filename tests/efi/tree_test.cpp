// Which tree the kernel gets, and what is in it.
#include <libfdt.h>

#include "efi/firmware/services.h"
#include "tests/efi/checked_firmware.h"

namespace {

TEST(KernelTree, KeepsTheSourceButForItsReservations) {
  for (const std::string options : {"", "root=x"}) {
    checked<> firmware;
    firmware.set_load_options(wide(options));
    const bytes source = make_tree({{"/cpus", "x", {7}},
                                    {"/chosen", "bootargs", text_value("old")},
                                    {"/chosen", "zerak,uefi-mmap-size", {1}}},
                                   3);
    firmware.add_table(DTB_TABLE, with_gaps(source, 8, 4));  // aligned just enough
    ASSERT_EQ(firmware.boot(), EFI_SUCCESS);

    const bytes tree = firmware.kernel_tree();
    EXPECT_EQ(fdt_totalsize(tree.data()), tree.size());
    EXPECT_LT(tree.size(), 1000U);
    EXPECT_EQ(fdt_num_mem_rsv(tree.data()), 0);
    EXPECT_EQ(property_of(tree, "/cpus", "x"), bytes{7});
    EXPECT_FALSE(property_of(tree, "/", "#size-cells"));
    EXPECT_EQ(property_of(tree, "/chosen", "bootargs"),
              text_value(options.empty() ? "old" : options));
    EXPECT_EQ(property_of(tree, "/chosen", "zerak,uefi-system-table"),
              cells({0, efi::address_of(&firmware.system)}));
  }
}

TEST(KernelTree, HasAddressesOfTwoCellsAndSizesOfOne) {
  checked<> firmware;
  ASSERT_EQ(firmware.boot(), EFI_SUCCESS);
  const std::pair<std::string, size_t> widths[] = {{"system-table", 8},
                                                   {"mmap-start", 8},
                                                   {"mmap-size", 4},
                                                   {"mmap-desc-size", 4},
                                                   {"mmap-desc-ver", 4}};
  for (const auto& [name, width] : widths) {
    const auto value =
        property_of(firmware.kernel_tree(), "/chosen", ("zerak,uefi-" + name).c_str());
    EXPECT_EQ(value.value().size(), width) << name;
  }
}

TEST(KernelTree, IsMadeFromNothingIfTheFirmwaresIsInvalid) {
  checked<> firmware;
  firmware.add_table("b1b621d5-f19c-41a5-830b-d9152c69aae1",
                     make_tree({}));  // the last digit differs
  firmware.add_table(DTB_TABLE, bytes(64));
  ASSERT_EQ(firmware.boot(), EFI_SUCCESS);
  EXPECT_THAT(firmware.take_messages(),
              HasSubstr(error("Invalid header detected on UEFI supplied FDT, ignoring ...") +
                        line("Generating empty DTB")));
  EXPECT_EQ(property_of(firmware.kernel_tree(), "/", "#address-cells"), cells({2}));
  EXPECT_EQ(property_of(firmware.kernel_tree(), "/", "#size-cells"), cells({2}));
  EXPECT_FALSE(property_of(firmware.kernel_tree(), "/chosen", "bootargs"));
}

TEST(KernelTree, ABadFileEndsTheBoot) {
  const bytes tree = make_tree({{"/", "x", bytes(100)}});
  const std::string unable = error("Unable to construct new device tree.");
  const std::string only_unable = line("Exiting boot services...") + unable;
  const std::pair<std::optional<bytes>, std::string> cases[] = {
      {{}, error("Failed to open file: x") + error("Failed to load device tree!")},
      {bytes{1}, error("Device Tree header not valid!") + unable},
      {slice(tree, 0, tree.size() - 1), error("Truncated device tree! foo!") + unable},
      {make_tree({{"/", "x", bytes(0x200000)}}), only_unable},
      {make_tree({{"/", "x", bytes(0x200000 - 200)}}), only_unable},
      {with_gaps(tree, 0, 2), only_unable},
      {with_gaps(tree, 4, 4), only_unable},
  };
  for (const auto& [file, messages] : cases) {
    checked<full_firmware> firmware;
    firmware.set_load_options(u"dtb=x");
    if (file) firmware.own_volume.files[u"x"] = {*file};
    EXPECT_EQ(firmware.boot(), EFI_LOAD_ERROR);
    EXPECT_THAT(firmware.take_messages(),
                EndsWith(messages + error("Failed to update FDT and exit boot services")));
  }
}

TEST(KernelTree, ADamagedFileNeitherHangsNorOverruns) {
  for (const bytes& tree :
       damaged_copies(make_tree({{"/", "x", bytes(8)}, {"/chosen", "bootargs", {0}}}, 1))) {
    checked<full_firmware> firmware;
    firmware.set_load_options(u"dtb=x");
    firmware.own_volume.files[u"x"] = {tree};
    EXPECT_THAT(firmware.boot(), testing::AnyOf(EFI_SUCCESS, EFI_LOAD_ERROR));
  }
}

TEST(SecureBoot, DecidesWhetherATreeFileIsOpened) {
  using variable = std::optional<fake_variable>;
  const auto byte = [](uint8_t value, uint32_t attributes = 6) {
    return fake_variable{{value}, attributes};
  };
  const std::string honoured = line("Using DTB from command line");
  const std::string ignored =
      error("Ignoring DTB from command line.") + line("Using DTB from configuration table");
  const std::string enabled = line("UEFI Secure Boot is enabled.") + ignored;
  const struct {
    variable secure_boot;
    variable setup_mode;
    variable mok_state;
    std::string messages;
  } cases[] = {
      {{}, {}, {}, honoured},
      {byte(0), byte(0), {}, honoured},
      {byte(1), byte(1), {}, honoured},
      {byte(1), byte(0), byte(1), honoured},
      {byte(1), {}, {}, enabled},
      {byte(2), byte(2), byte(2), enabled},
      {byte(1), byte(0), byte(1, 7), enabled},
      {byte(1), fake_variable{{1, 1}}, fake_variable{{1, 1}}, enabled},
      {fake_variable{{0, 0}},
       byte(1),
       {},
       error("Could not determine UEFI Secure Boot status.") + ignored},
  };
  for (const auto& [secure_boot, setup_mode, mok_state, messages] : cases) {
    checked<full_firmware> firmware;
    firmware.set_load_options(u"dtb=dtb dtb=a");  // only the first tree of the block counts
    firmware.variables.clear();
    if (secure_boot) firmware.add_variable(u"SecureBoot", GLOBAL_VARIABLES, *secure_boot);
    if (setup_mode) firmware.add_variable(u"SetupMode", GLOBAL_VARIABLES, *setup_mode);
    if (mok_state) firmware.add_variable(u"MokSBStateRT", MOK_VARIABLES, *mok_state);

    ASSERT_EQ(firmware.boot(), EFI_SUCCESS);
    EXPECT_THAT(firmware.take_messages(), HasSubstr("enabled\n" + messages));
    EXPECT_EQ(firmware.count("OpenVolume"), messages == honoured ? 2U : 0U);
    EXPECT_EQ(property_of(firmware.kernel_tree(), "/", "from"),
              bytes_of(messages == honoured ? "f" : "t"));
  }
}

}  // namespace
