#include "efi/firmware/console.h"

#include "tests/efi/checked_firmware.h"

namespace {

using namespace efi;

std::vector<std::u16string> pieces_of(const std::string& text) {
  checked<> firmware;
  console_write_utf8(text.c_str());
  return firmware.console;
}

TEST(Console, ConvertsUtf8AndPassesOtherBytesOn) {
  const std::pair<const char*, std::u16string> cases[] = {
      {"a\nb", u"a\r\nb"},
      {"\u00e9\u20ac\U0001f600\U0010ffff", u"\u00e9\u20ac\U0001f600\U0010ffff"},
      {"\U0001d800", u"\U0001d800"},  // its low bits look like a surrogate
      {"\xe9z\x80\xf8\xc3", u"\xe9z\x80\xf8\xc3"},
      {"\xc0\x80", u"\xc0\x80"},
      {"\xe0\x9f\xbf", u"\xe0\x9f\xbf"},
      {"\xed\xa0\x80", u"\xed\xa0\x80"},
      {"\xf4\x90\x80\x80", u"\xf4\x90\x80\x80"},
  };
  for (const auto& [text, units] : cases) EXPECT_THAT(pieces_of(text), ElementsAre(units));
}

TEST(Console, WritesInPiecesThatSplitNoPair) {
  const std::string start(125, 'a');
  EXPECT_THAT(pieces_of(""), IsEmpty());
  EXPECT_THAT(pieces_of(start + "bc"), ElementsAre(wide(start + "b"), u"c"));
  EXPECT_THAT(pieces_of(start + "\nc"), ElementsAre(wide(start + "\r\n"), u"c"));
  EXPECT_THAT(pieces_of(start + "\U0001f600"), ElementsAre(wide(start) + u"\U0001f600"));
}

TEST(Console, ShowsWhatIsBelowTheThreshold) {
  checked<> firmware;
  const auto shown = [&] {
    for (const char* message :
         {LOG_ERROR "e", LOG_WARNING "w", LOG_INFO "i", LOG_DEBUG "d", "p", "\001cq", "\0018"}) {
      log_message(message);
    }
    return firmware.take_messages();
  };
  EXPECT_EQ(shown(), "EFI stub: eEFI stub: wEFI stub: ipq\0018");
  console_log_threshold = 4;
  EXPECT_EQ(shown(), "EFI stub: epq\0018");
  console_log_threshold = 10;
  EXPECT_EQ(shown(), "EFI stub: eEFI stub: wEFI stub: iEFI stub: dpq\0018");
}

TEST(Console, CutsALongMessage) {
  checked<> firmware;
  const std::string longest(255, 'a');
  EXPECT_EQ(log_message(LOG_DEBUG "%s", longest.c_str()), 0);
  EXPECT_EQ(log_message("%s", longest.c_str()), 255);
  EXPECT_EQ(firmware.take_messages(), longest);
  EXPECT_EQ(log_message("%sb", longest.c_str()), -1);
  EXPECT_EQ(firmware.take_messages(), longest + "[Message truncated]\n");
}

}  // namespace
