// The ARM build itself.
#include <gmock/gmock.h>

#include "tests/support/boot_image.h"
#include "tests/support/process.h"

namespace {

TEST(Build, GivesTheSameImageInFoldersWithSpaces) {
  const scratch_folder folder;
  const path source = folder / "the source";
  const path build = folder / "the build";
  std::filesystem::create_directory_symlink(SOURCE_FOLDER, source);
  std::filesystem::create_directory(build);

  // This saves fetching it again.
  const path libfdt = ARM_BUILD_FOLDER "/libfdt";
  if (exists(libfdt)) std::filesystem::create_directory_symlink(libfdt, build / "libfdt");

  output_of("cmake --preset arm -S " + shell_word(source) + " -B " + shell_word(build) +
            " && cmake --build " + shell_word(build));
  EXPECT_TRUE(read_file(build / "test-image") == test_image().file);
}

}  // namespace
