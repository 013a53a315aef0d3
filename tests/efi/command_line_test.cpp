#include "efi/options/command_line.h"

#include "efi/display/request.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/options/settings.h"
#include "efi/text/tokenizer.h"
#include "tests/efi/checked_firmware.h"

namespace {

using namespace efi;

std::string converted_line(fake_firmware& firmware) {
  uint32_t length = 0;
  char* buffer = convert_load_options(firmware.image, length);
  EXPECT_EQ(length, firmware.memory.pool.at(buffer).size);
  std::string text = buffer;
  boot_services().FreePool(buffer);
  return text;
}

TEST(CommandLine, IsTheFirstLineOfTheOptions) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"", ""},
      {u"quiet\nmore", "quiet"},
      {{u"quiet\0more", 10}, "quiet"},
      {u"\u00e9\u20ac\U0001f600", "\u00e9\u20ac\U0001f600"},
      {u"a\xd800", "a"},
      {u"\xd800z\xdc00", "\ufffdz\ufffd"},
      {u"\xd800\xd800", ""},
      {std::u16string(1023, 'a'), std::string(1023, 'a')},
  };
  for (const auto& [options, expected] : cases) {
    checked<> firmware;
    firmware.set_load_options(options);
    EXPECT_EQ(converted_line(firmware), expected);
    EXPECT_EQ(firmware.take_messages(), "");
  }
}

TEST(CommandLine, IgnoresAnOddByteAndNullOptions) {
  checked<> firmware;
  fake_tpm tpm(fake_tpm::TCG2);
  firmware.image.LoadOptionsSize = 100;
  EXPECT_EQ(converted_line(firmware), "");
  EXPECT_THAT(tpm.measurements, IsEmpty());

  firmware.set_raw_load_options({'a', 0, 'b'});
  EXPECT_EQ(converted_line(firmware), "a");
  EXPECT_EQ(tpm.measurements.at(0).data, (bytes{'a', 0, 'b'}));
}

TEST(CommandLine, IsCutAtTheLastGapOutsideQuotes) {
  const auto run = [](size_t length) { return std::u16string(length, 'a'); };
  const std::pair<std::u16string, size_t> cases[] = {
      {run(1024), 0},
      {run(5) + u" " + run(894) + u"\t" + run(200), 900},
      {run(5) + u" \"b c" + run(1020), 5},
      {run(5) + u" b\u00a0" + run(1020), 5},
      {run(5) + u" " + run(1016) + u"\u20ac", 5},
      {run(1023) + u" ", 1023},
  };
  for (const auto& [options, length] : cases) {
    checked<> firmware;
    firmware.set_load_options(options);
    EXPECT_EQ(wide(converted_line(firmware)), options.substr(0, length));
    EXPECT_EQ(firmware.take_messages(),
              error("Command line is too long: truncated to " + std::to_string(length) + " bytes"));
  }
}

TEST(Tokenizer, CutsOneParameter) {
  const struct {
    std::string text;
    const char* name;
    const char* value;
    const char* rest;
  } cases[] = {
      {"a \t b", "a", nullptr, "b"},
      {"a=b=c\xa0z", "a", "b=c", "z"},
      {"a=", "a", "", ""},
      {"=x=y", "=x", "y", ""},
      {R"(a="b c" d)", "a", "b c", "d"},
      {R"("a=b c" d)", "a", "b c", "d"},
      {R"(a=b"c d")", "a", R"(b"c d")", ""},
      {R"(a=")", "a", "", ""},
      {R"("a b)", "a b", nullptr, ""},
      {R"(")", "", nullptr, ""},
  };
  for (auto [text, expected_name, expected_value, rest] : cases) {
    const char* name = nullptr;
    const char* value = "unset";
    EXPECT_STREQ(split_next_param(text.data(), name, value), rest);
    EXPECT_STREQ(name, expected_name);
    EXPECT_STREQ(value, expected_value);
  }
}

std::string option_state() {
  return std::to_string(console_log_threshold) + (opt_noinitrd ? " noinitrd" : "") +
         (opt_novamap ? " novamap" : "") + (opt_disable_pci_dma ? " pci" : "") +
         (display_mode_request.kind == DISPLAY_REQUEST_AUTO ? " auto" : "");
}

TEST(BootOptions, SetTheStubsState) {
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "7"},
      {"nokaslr efi=nochunk efi efi= video Quiet quietly xefi=debug", "7"},
      {"  quiet=0 noinitrd", "4 noinitrd"},
      {"quiet efi=debug", "10"},
      {"efi=debug quiet", "4"},
      {"efi=debugx,,xdebug", "7"},
      {"efi=debug2,novamap efi=,debug", "10 novamap"},
      {"efi=disable_early_pci_dma efi=nochunk", "7 pci"},
      {"efi=no_disable_early_pci_dma,disable_early_pci_dma", "7"},
      {"noinitrd -- quiet", "7 noinitrd"},
      {"--=1 quiet", "4"},
      {"x=\"a quiet\"", "7"},
      {"video=efifb:auto video=efifb:bogus", "7 auto"},
      {"video=abc:auto", "7"},
  };
  for (const auto& [options, state] : cases) {
    checked<> firmware;
    EXPECT_EQ(parse_boot_options(options), EFI_SUCCESS);
    EXPECT_EQ(option_state(), state) << options;
  }
}

TEST(BootOptions, AnyEfiListClearsTheReservedFlag) {
  checked<> firmware;
  opt_reserved_flag = true;
  EXPECT_EQ(parse_boot_options("efi"), EFI_SUCCESS);
  EXPECT_FALSE(reserved_option_flag_clear());
  EXPECT_EQ(parse_boot_options("efi="), EFI_SUCCESS);
  EXPECT_TRUE(reserved_option_flag_clear());
}

}  // namespace
