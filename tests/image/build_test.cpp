// The ARM build itself.
#include <gmock/gmock.h>

#include "tests/support/boot_image.h"
#include "tests/support/process.h"

namespace {

TEST(Build, GivesTheSameImageInFoldersWithSpaces) {
  const scratch_folder folder;
  const path source = folder / "the source";
  const path build = folder / "the build";
  // A link is enough to give the sources a path with a space.
  std::filesystem::create_directory_symlink(SOURCE_FOLDER, source);
  std::filesystem::create_directory(build);

  // This saves fetching it again.
  const path libfdt = ARM_BUILD_FOLDER "/libfdt";
  if (exists(libfdt)) std::filesystem::create_directory_symlink(libfdt, build / "libfdt");

  output_of("cmake --preset arm -S " + shell_word(source) + " -B " + shell_word(build) +
            " && cmake --build " + shell_word(build));
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole images.
  EXPECT_TRUE(read_file(build / "test-image") == test_image().file);
}

TEST(Build, RefusesAnAddressThatNothingWouldFixUp) {
  // The first case stores a distance, which holds wherever the image is loaded, so it must pass.
  // The others leave an address that depends on the load address. An empty complaint means that
  // status 0 is expected; as HasSubstr then matches whatever is printed, the status alone decides.
  const std::pair<std::string, std::string> cases[] = {
      {".section .rodata; .word thing - .", ""},
      {".section .rodata; .word thing", "absolute address"},
      {".word thing(GOT)", "address table used before the fix-up"},
      {".section .after_fixup, \"ax\"; .word thing(GOT)", "stranger in the address table"},
  };
  for (const auto& [code, complaint] : cases) {
    const scratch_folder folder;
    const path source = folder.put("code.s", bytes_of(".global thing; thing: nop; " + code + "\n"));
    const std::string elf = shell_word(folder / "elf");
    // The checker needs the relocations, which the linker would drop from a finished file without
    // --emit-relocs.
    output_of("arm-none-eabi-g++ -nostdlib -Wl,--emit-relocs " + shell_word(source) + " -o " + elf);

    const command_result result =
        run_command(shell_word(SOURCE_FOLDER "/image/check-addresses") + " " + elf);
    EXPECT_EQ(result.status, complaint.empty() ? 0 : 1) << code;
    EXPECT_THAT(result.output, testing::HasSubstr(complaint));
  }
}

}  // namespace
