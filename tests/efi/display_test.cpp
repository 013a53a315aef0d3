#include "efi/display/request.h"
#include "efi/display/setup.h"
#include "efi/firmware/console.h"
#include "tests/efi/checked_firmware.h"

namespace {

using namespace efi;

constexpr EFI_PIXEL_BITMASK MASKS_565 = {0xf800, 0x07e0, 0x001f, 0};

const std::vector<graphics_mode> MODES = {
    make_mode(640, 480, 1),   make_mode(800, 600, 2, MASKS_565),
    make_mode(800, 600, 0),   make_mode(800, 600, 1),
    make_mode(2000, 2000, 3), make_mode(1000, 500, 2, {0x30, 0xc, 0x100, 0}),
    make_mode(500, 1000, -1), make_mode(1000, 500, 1),
    make_mode(640, 480, 1)};

TEST(Display, SetsTheModeThatIsAskedFor) {
  const std::string not_found = error("Couldn't find requested mode");
  const struct {
    const char* request;
    uint32_t mode;
    std::string message = {};
    const char* failing = "";
  } cases[] = {
      {"", 0},
      {"mode=2", 2},
      {"mode=010", 8},
      {"mode=0x3,,bogus", 3},
      {"mode=2,mode=", 0},
      {"800x600", 1},
      {"mode=2,800x600-bgr", 3},
      {"800x600-rgb", 2},
      {"800x600-32", 2},
      {"800x600-rgb,800x600-256", 1},
      {"1000x500-7", 5},
      {"640x480", 0},
      {"800x600,auto", 6},
      {"mode=3,mode=5x,800X600,800x,x600,800x600-,800x600-rgba,800x600-32x,autos, auto,List", 3},
      {"800x600-24", 0, not_found},
      {"2000x2000", 0, not_found},
      {"mode=9", 0, error("Requested mode is invalid")},
      {"mode=4", 0, error("Invalid PixelFormat")},
      {"mode=1", 0, error("Couldn't get mode information"), "QueryMode"},
      {"800x600", 2, "", "QueryMode"},
      {"mode=1", 0, error("Failed to set requested mode"), "SetMode"},
      {"mode=0", 0, "", "QueryMode"},
      {"mode=0", 0, "", "SetMode"},
  };
  for (const auto& [request, mode, message, failing] : cases) {
    SCOPED_TRACE(request);
    checked<> firmware;
    fake_display display(MODES);
    firmware.fail(failing);
    parse_framebuffer_option(request);
    EXPECT_NE(set_up_display(), nullptr);
    EXPECT_EQ(display.current.Mode, mode);
    EXPECT_EQ(number_at<uint16_t>(firmware.table(DISPLAY_TABLE).value(), 0x12),
              MODES[mode].HorizontalResolution);
    EXPECT_EQ(firmware.take_messages(), message);
  }
}

TEST(Display, GoesByItsCurrentModeAndByTheHeight) {
  const std::pair<const char*, uint32_t> cases[] = {{"", 2},        {"mode=0", 0},  {"mode=3", 2},
                                                    {"mode=9", 2},  {"800x480", 0}, {"800x500", 2},
                                                    {"800x600", 2}, {"auto", 2}};
  for (const auto& [request, mode] : cases) {
    checked<> firmware;
    fake_display display({make_mode(800, 480, 1), MODES[3], MODES[3], MODES[4]});
    display.SetMode(&display, 2);
    parse_framebuffer_option(request);
    set_up_display();
    EXPECT_EQ(display.current.Mode, mode) << request;
  }
}

TEST(Display, IsDescribedToTheKernel) {
  const struct {
    graphics_mode mode;
    uint64_t base;
    uint16_t bits;
    bytes channels;
  } cases[] = {
      {MODES[2], 0xe0000000, 32, {8, 0, 8, 8, 8, 16, 8, 24}},
      {MODES[3], 0x5e0000000, 32, {8, 16, 8, 8, 8, 0, 8, 24}},
      {MODES[1], 0xe0000000, 16, {5, 11, 6, 5, 5, 0, 0, 0}},
      {make_mode(800, 600, 2, {0x3, 0x50, 0x700, 0x80000000}),
       0xe0000000,
       9,
       {2, 0, 3, 4, 3, 8, 1, 31}},
  };
  for (const auto& [mode, base, bits, channels] : cases) {
    checked<> firmware;
    fake_display display({mode});
    display.current.FrameBufferBase = base;
    set_up_display();

    const auto line_bytes = static_cast<uint16_t>(808 * bits / 8);
    const auto high = static_cast<uint32_t>(base >> 32);
    EXPECT_EQ(firmware.table(DISPLAY_TABLE), join({bytes(15),
                                                   {0x70, 0, 0},
                                                   le(uint16_t{800}),
                                                   le(uint16_t{600}),
                                                   le(bits),
                                                   words({0xe0000000, line_bytes * 600U, 0}),
                                                   le(line_bytes),
                                                   channels,
                                                   words({0, 1, high != 0 ? 3U : 1U, high}),
                                                   bytes(2)}));
  }
}

TEST(Display, TheConsolesIsPreferredIfItIsUsable) {
  checked<> firmware;
  const auto chosen_width = [&] {
    display_info_record* record = set_up_display();
    const int width =
        record != nullptr ? number_at<uint16_t>(firmware.table(DISPLAY_TABLE).value(), 0x12) : 0;
    remove_display_info_table(record);
    EXPECT_FALSE(firmware.table(DISPLAY_TABLE));
    return width;
  };
  EXPECT_EQ(chosen_width(), 0);
  fake_display unusable({make_mode(100, 1, 3)}, true);
  EXPECT_EQ(chosen_width(), 0);
  fake_display first({make_mode(200, 1, 0)});
  fake_display second({make_mode(300, 1, 0)});
  EXPECT_EQ(chosen_width(), 200);
  fake_display console({make_mode(400, 1, 0)}, true);
  EXPECT_EQ(chosen_width(), 400);
}

class Listing : public testing::Test {
 protected:
  std::string list() {
    console_log_threshold = THRESHOLD_QUIET;
    parse_framebuffer_option("list");
    set_up_display();
    EXPECT_EQ(firmware.count("SetMode"), 0U);
    return firmware.take_messages();
  }

  checked<> firmware;
  fake_display display{{MODES[0], MODES[3], MODES[1], MODES[2], MODES[4], make_mode(1, 2, 4)}};
};

TEST_F(Listing, ShowsEveryModeAndWaitsTenSeconds) {
  fake_keyboard keyboard;
  firmware.fail("QueryMode", DEVICE_ERROR, 1);
  EXPECT_EQ(list(),
            "Available graphics modes are 0-5\n"
            "  * = current mode\n"
            "  - = unusable mode\n"
            "Mode   0 * : Resolution 640x480-bgr\n"
            "Mode   2   : Resolution 800x600-16\n"
            "Mode   3   : Resolution 800x600-rgb\n"
            "Mode   4  -: Resolution 2000x2000-blt\n"
            "Mode   5  -: Resolution 1x2-xxx\n"
            "\nPress any key to continue (or wait 10 seconds)\n");
  EXPECT_EQ(keyboard.timer, 100'000'000U);
  EXPECT_EQ(firmware.count("ReadKeyStroke"), 0U);
}

TEST_F(Listing, MarksTheCurrentMode) {
  display.current.Mode = 3;
  EXPECT_THAT(list(), testing::AllOf(HasSubstr("Mode   0   :"), HasSubstr("Mode   3 * :")));
}

TEST_F(Listing, TakesTheKey) {
  fake_keyboard keyboard;
  keyboard.key_comes = true;
  EXPECT_THAT(list(), EndsWith("seconds)\n"));
  EXPECT_EQ(firmware.count("ReadKeyStroke"), 1U);
}

TEST_F(Listing, StallsWithoutAKeyboard) {
  EXPECT_THAT(list(), EndsWith(error("Unable to read key, continuing in 10 seconds")));
  EXPECT_EQ(firmware.count("Stall 10000000"), 1U);
}

}  // namespace
