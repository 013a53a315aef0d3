// What the stub gathers from real firmware's devices, read back from the kernel's side.
#include <gmock/gmock.h>

#include <set>

#include "tests/machine/uefi_board.h"
#include "tests/support/device_tree.h"
#include "tests/support/process.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Built from a range and not from a C string, so zero bytes inside a binary log survive and the
// text can be searched to its end.
std::string as_text(const bytes& data) {
  return {data.begin(), data.end()};
}

// The raw 32 bytes of the digest and not their hex form, since a binary log is searched for them.
std::string sha256_of(const path& file) {
  return output_of("openssl dgst -sha256 -binary " + shell_word(file));
}

// The fixture, and so the board, is made anew for each test and firmware. Files and options have
// to be added before the boot, which is why each test sets them up first.
class Services : public testing::TestWithParam<firmware_kind> {
 protected:
  uefi_board board{GetParam()};
};

TEST_P(Services, FilesComeFromTheImagesVolume) {
  // noise() is seeded by its size, so two different sizes also give two different contents, and a
  // swapped order would show. 70'001 is no multiple of a word.
  const bytes first = noise(70'001);
  const bytes second = noise(5'000);
  board.add_file("first", first);
  board.add_file("boot/second", second);
  board.add_file("board.dtb", make_tree({{"/", "model", text_value("from a file")}}, 3));
  // The two initrd options stand on both sides of dtb=, one path without a leading slash and one
  // with it. The files must still be joined in the order of the options.
  board.boot(test_image(), "initrd=first dtb=board.dtb initrd=/boot/second");

  EXPECT_TRUE(board.initrd() == join({first, second}));
  EXPECT_EQ(property_of(board.tree(), "/", "model"), text_value("from a file"));
  // A tree's header takes 40 bytes and a reservation 16. The file had three reservations, so 16
  // zero bytes directly behind the header show that they are gone.
  EXPECT_EQ(board.read(board.report().r2 + 40, 16), bytes(16));  // the end of the reservations
}

TEST_P(Services, ADirectoryIsNoInitrd) {
  // The file is there only so that the folder "boot" exists on the volume.
  board.add_file("boot/file", {1});
  board.boot(test_image(), "initrd=boot");
  EXPECT_THAT(board.console(), HasSubstr("ERROR: Failed to read file\r"));
  EXPECT_FALSE(board.table(INITRD_TABLE));
}

TEST_P(Services, ASeedAndTheEventLogReachTheKernel) {
  board.add_options("-device virtio-rng-pci,addr=2");
  board.add_tpm();
  board.boot(test_image(), "measured");

  const uint32_t seed = board.table(SEED_TABLE).value();
  // The table is a word with the seed's size, then the seed itself from offset 4.
  EXPECT_EQ(board.word_at(seed), 32U);
  const bytes seed_bytes = board.read(seed + 4, 32);
  // 32 random bytes hold about 30 different values on average, so more than 16 is a lax bound that
  // a zeroed or repeating seed still fails.
  EXPECT_GT(std::set(seed_bytes.begin(), seed_bytes.end()).size(), 16U);

  // The options are the last thing to be measured before the log is copied.
  const uint32_t log = board.table(EVENT_LOG_TABLE).value();
  // The size of the log is the table's first word, the byte at offset 8 tells the log's format,
  // and the events follow unaligned from offset 9.
  EXPECT_EQ(board.read(log + 8, 1), bytes{2});
  const std::string events = as_text(board.read(log + 9, board.word_at(log)));
  // The first event has the old header with a SHA-1 digest: 4 bytes of PCR index, 4 of type, 20 of
  // digest and 4 of size. Its data therefore begins at 4 + 4 + 20 + 4 = 32.
  EXPECT_EQ(events.find("Spec ID Event03"), 32U);
  EXPECT_THAT(events, testing::EndsWith(as_text(text_value("LOADED_IMAGE::LoadOptions"))));
}

INSTANTIATE_TEST_SUITE_P(Uefi, Services,
                         testing::Values(firmware_kind::edk2, firmware_kind::u_boot));

TEST(Uefi, AFileMayBeNamedByItsDevicePath) {
  uefi_board board(firmware_kind::edk2);
  board.add_file("boot/disk", noise(100));
  // The HD node gives the partition's number, table type, disk signature, start and size, the last
  // two in sectors. They must agree with the disk that the board presents, or the path finds
  // nothing.
  board.boot(test_image(),
             "initrd=PciRoot(0)/Pci(1,0)/HD(1,MBR,0xBE1AFDFA,0x3F,0xFBFC1)/boot\\disk");
  EXPECT_EQ(board.initrd(), noise(100));
}

TEST(Uefi, AMissingOrCutTreeIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"dtb=missing", "ERROR: Failed to open file: missing\r"},
      {"dtb=cut", "ERROR: Truncated device tree! foo!\r"}};
  for (const auto& [options, message] : cases) {
    uefi_board board(firmware_kind::u_boot);
    // The value of the property alone has 200 bytes, so the first 100 bytes of the tree keep a
    // header that promises more than the file holds.
    board.add_file("cut", slice(make_tree({{"/", "x", bytes(200)}}), 0, 100));
    board.start(test_image().file, options);
    EXPECT_FALSE(board.kernel_ran());
    EXPECT_THAT(board.console(), HasSubstr(message));
    EXPECT_THAT(board.console(), HasSubstr("ERROR: Failed to update FDT and exit boot services"));
  }
}

TEST(Uefi, TheProvidersInitrdIsMeasured) {
  uefi_board board(firmware_kind::edk2);
  const path initrd = board.folder.put("initrd", noise(100'001));
  // QEMU hands this initrd to the firmware. The command line stays empty, so no initrd= option can
  // be the source.
  board.add_options("-initrd " + shell_word(initrd));
  board.add_tpm();
  board.boot(test_image(), "");

  EXPECT_THAT(board.console(), HasSubstr("Measured initrd data into PCR 9"));
  EXPECT_TRUE(board.initrd() == read_file(initrd));

  // That was after the log was copied, so it is the first of the final events.
  const uint32_t event = board.table(TCG2_FINAL_EVENTS_TABLE).value() + 16;
  // The table begins with two 64-bit numbers, its version and its count of events, hence the 16.
  // An event begins with its PCR index, the 9 that the console names, and its type.
  EXPECT_EQ(board.read(event, 8), words({9, 6}));
  // 300 bytes reach over the digests and the description. A search spares the test from working
  // out where each begins, which depends on the digests that the TPM keeps.
  EXPECT_THAT(as_text(board.read(event, 300)), HasSubstr(sha256_of(initrd)));
  EXPECT_THAT(as_text(board.read(event, 300)), HasSubstr("Zerak initrd"));
}

TEST(Uefi, AGraphicsModeIsSetAndDescribed) {
  uefi_board board(firmware_kind::edk2);
  board.add_options("-device ramfb");
  board.boot(test_image(), "video=efifb:1024x768-bgr");

  const bytes record = board.read(board.table(DISPLAY_TABLE).value(), 64);
  // Little-endian 16-bit fields: 0x0400 = 1024 at offset 0x12, 0x0300 = 768 at 0x14, and 32 bits
  // per pixel at 0x16.
  EXPECT_EQ(slice(record, 0x0f, 9), (bytes{0x70, 0, 0, 0x00, 0x04, 0x00, 0x03, 32, 0}));
  EXPECT_EQ(number_at(record, 0x1c), 1024U * 768 * 4);
  // The line length comes first, 0x1000 = 1024 * 4 bytes. Then come pairs of size and position:
  // red 8 bits at 16, green at 8, blue at 0, the rest at 24. Blue in the lowest byte is what "bgr"
  // asks for.
  EXPECT_EQ(slice(record, 0x24, 10), (bytes{0x00, 0x10, 8, 16, 8, 8, 8, 0, 8, 24}));
  EXPECT_EQ(board.type_at(number_at(record, 0x18)), 0U);  // reserved for the frame buffer
}

TEST(Uefi, TheModesAreListed) {
  uefi_board board(firmware_kind::edk2);
  board.add_options("-device ramfb");
  board.boot(test_image(), "video=efifb:list");
  EXPECT_THAT(board.console(), HasSubstr("Mode   1 * : Resolution 800x600-bgr\r"));
  EXPECT_THAT(board.console(), Not(HasSubstr("ERROR")));
}

// QEMU's trace shows each write to the bridge's Command register.
TEST(Uefi, ABridgeLosesItsBusMastering) {
  // The run without the option is the control: it shows that bus mastering is otherwise left on,
  // so the cleared bit in the other run is the option's doing.
  for (const bool asked : {false, true}) {
    uefi_board board(firmware_kind::edk2);
    board.add_options(
        "-device pci-bridge,id=bridge,chassis_nr=1 -device virtio-rng-pci,bus=bridge,addr=1");
    board.add_options("-trace pci_cfg_write -D " + shell_word(board.folder / "trace"));
    board.boot(test_image(), asked ? "efi=disable_early_pci_dma" : "");
    EXPECT_THAT(board.console(), Not(HasSubstr("ERROR")));

    // The Command register lies at offset 4 of the configuration space. Only the last write
    // counts, since it is the state that remains.
    const std::string last_write = output_of("grep 'pci-bridge .* @0x4 <- ' " +
                                             shell_word(board.folder / "trace") + " | tail -n 1");
    // The value follows the last space of the line, and bit 2 is the bus master bit: 0x7 & 4 is
    // set, 0x3 & 4 is not.
    const bool bus_master =
        (std::stoul(last_write.substr(last_write.rfind(' ')), nullptr, 16) & 4) != 0;
    EXPECT_EQ(bus_master, !asked) << last_write;
  }
}

}  // namespace
