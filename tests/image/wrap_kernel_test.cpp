// `make image`, as a user calls it.
#include <gmock/gmock.h>

#include "tests/support/boot_image.h"
#include "tests/support/process.h"

namespace {

using testing::HasSubstr;

const bytes OLDER = bytes_of("an older image, or the kernel if the two names were swapped");

class MakeImage : public testing::Test {
 protected:
  // Other tests are reading the ARM build, so make is told to take it as it is.
  command_result make_image(const path& from, const std::string& more = "") {
    // An empty MAKEFLAGS keeps out the options of an outer make. `more` is added unquoted, so it
    // must start with a space and quote its own values.
    return run_command("MAKEFLAGS= make -s -o build-arm -C " + shell_word(SOURCE_FOLDER) +
                       " image KERNEL=" + shell_word(from) + " IMAGE=" + shell_word(image) + more);
  }

  bytes image_of(const bytes& content, const std::string& more = "") {
    write_file(kernel, content);
    // The kernel gets the same fixed time in every call, so a second call with other bytes cannot
    // be told from the first by the file's time.
    std::filesystem::last_write_time(kernel, {});
    const command_result result = make_image(kernel, more);
    EXPECT_EQ(result.status, 0) << result.output;
    return read_file(image);
  }

  const scratch_folder folder;
  // The space, quote and dollar sign must get through both make and the shell.
  const path kernel = folder / "the kernel's $file";
  const path image = folder / "new folder/the image";
};

TEST_F(MakeImage, DependsOnTheKernelsBytesAlone) {
  EXPECT_NE(image_of({1}), test_image().file);
  // The image of the one-byte kernel is still there and must be replaced. xz would take its
  // options from XZ_OPT, and a block size of 100 would change the stream.
  EXPECT_EQ(image_of(test_kernel(), " XZ_OPT=--block-size=100"), test_image().file);
}

TEST_F(MakeImage, TakesTheSizeTablesValue) {
  const bytes file = image_of({1}, " SIZE_TABLE_VALUE=0xfedcba98");
  // The word at 0x38 leads to the size table, and 12 bytes into it is its fourth word.
  EXPECT_EQ(number_at(file, number_at(file, 0x38) + 12), 0xfedcba98);
}

TEST_F(MakeImage, RefusesWithOneLineAndChangesNoFile) {
  const path too_large = folder.put("too large", {});
  // One byte more than the room of 33533952, which is 0x1ffb000.
  std::filesystem::resize_file(too_large, 0x1ffb001);
  // The path that ends in an empty name is the folder itself, and 4294967296 is one more than 32
  // bits can hold.
  const struct {
    path kernel;
    const char* more;
    const char* complaint;
  } cases[] = {
      {folder / "missing", "", "cannot read"},
      {folder / "", "", "cannot read"},
      {folder.put("empty", {}), "", "is empty"},
      {too_large, "", "room for only 33533952"},
      {folder.put("good", {1}), " SIZE_TABLE_VALUE=4294967296", "no 32-bit number"},
  };
  for (const auto& [from, more, complaint] : cases) {
    write_file(image, OLDER);
    const command_result result = make_image(from, more);
    EXPECT_NE(result.status, 0);
    // The pattern must match the whole output: one line of our own and one from make.
    EXPECT_THAT(result.output, testing::MatchesRegex("error: [^\n]*\nmake[^\n]*\n"));
    EXPECT_THAT(result.output, HasSubstr(complaint));
    EXPECT_EQ(read_file(image), OLDER);
  }
}

TEST_F(MakeImage, LeavesNothingOfAFailedWrite) {
  // Stands in for `cat` on a full disk: it writes the first 100 bytes and then fails.
  const path full_disk = folder.put("bin/cat", bytes_of("#!/bin/sh\nhead -c 100 \"$1\"; exit 1\n"));
  // Without the right to execute it, the shell would pass over this file and find the real cat.
  std::filesystem::permissions(full_disk, std::filesystem::perms::owner_all);
  write_file(kernel, {1});
  write_file(image, OLDER);

  const command_result result =
      make_image(kernel, " PATH=" + shell_word(folder / "bin") + ":\"$PATH\"");
  EXPECT_NE(result.status, 0);
  EXPECT_THAT(result.output, HasSubstr("error: cannot write the image"));
  EXPECT_EQ(read_file(image), OLDER);
  // -A lists hidden names as well, so a temporary file left behind would show up.
  EXPECT_EQ(output_of("ls -A " + shell_word(image.parent_path())), "the image\n");
}

TEST_F(MakeImage, WritesThroughALinkAndIntoAPipe) {
  const path target = folder.put("new folder/target", OLDER);
  // The link holds a bare name, which is resolved from the link's own folder.
  create_symlink(target.filename(), image);
  image_of(test_kernel());
  // Reading the target, not the link, shows that the link was followed and not replaced by a file.
  EXPECT_EQ(read_file(target), test_image().file);

  const std::string piped =
      output_of(shell_word(WRAP_KERNEL) + " " + shell_word(kernel) + " /dev/stdout");
  EXPECT_EQ(bytes_of(piped), test_image().file);
}

TEST_F(MakeImage, NeverReplacesTheKernel) {
  write_file(image, {1});
  // Here the kernel and the image are one path, which must be refused before a byte is written.
  EXPECT_NE(make_image(image).status, 0);
  EXPECT_EQ(read_file(image), bytes{1});
}

}  // namespace
