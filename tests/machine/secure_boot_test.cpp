// The shipped image, signed with a certificate that is made for the test.
#include <gmock/gmock.h>

#include "tests/machine/uefi_board.h"
#include "tests/support/process.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class SignedImage : public testing::Test {
 protected:
  void SetUp() override {
    write_file(folder / "unsigned", image.file);
    const std::string output =
        run("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=test -keyout key -out cert"
            " && sbsign --key key --cert cert --output signed unsigned"
            " && sbverify --cert cert signed");
    EXPECT_THAT(output, Not(HasSubstr("warning")));
    image.file = read_file(folder / "signed");
  }

  std::string run(const std::string& command) {
    return output_of("cd " + shell_word(folder / "") + " && " + command);
  }

  // Makes a variable store in which EDK2 finds Secure Boot on, with the certificate for every key.
  path enrol_certificate() {
    path store = folder.put("store", {});
    uefi_board formatting(firmware_kind::edk2);
    formatting.add_flash(store);
    formatting.boot(image, "");

    write_file(folder / "on", {1});
    run("cert-to-efi-sig-list cert list"
        " && flash-var store PK list && flash-var store KEK list && flash-var store db list"
        " && flash-var -g f0a30bc7-af08-4556-99c4-001009c93a44 store SecureBootEnable on");
    return store;
  }

  const scratch_folder folder;
  boot_image image = test_image();
};

TEST_F(SignedImage, VerifiesAndBoots) {
  uefi_board(firmware_kind::edk2).boot(image, "");
}

TEST_F(SignedImage, AloneStartsUnderSecureBootAndThenIgnoresATreeFile) {
  const path store = enrol_certificate();
  uefi_board accepting(firmware_kind::edk2);
  accepting.add_flash(store);
  accepting.boot(image, "dtb=missing");  // to look for it would end the boot
  EXPECT_THAT(accepting.console(), HasSubstr("UEFI Secure Boot is enabled."));
  EXPECT_THAT(accepting.console(), HasSubstr("ERROR: Ignoring DTB from command line."));

  // With nothing to start the board would wait for ever, so the signed image comes second.
  // It has no load options, which tells the two apart.
  uefi_board refusing(firmware_kind::edk2);
  refusing.add_flash(store);
  refusing.add_fallback(image.file);
  refusing.start(test_image().file, "dtb=missing");
  EXPECT_TRUE(refusing.kernel_ran());
  EXPECT_THAT(refusing.console(), Not(HasSubstr("Ignoring DTB")));
}

}  // namespace
