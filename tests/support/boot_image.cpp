/*
 * Makes kernels and the boot images around them, and keeps with each image the symbols of its ELF
 * file so that tests can find places in it. wrap() runs the wrapping tool for a given kernel,
 * while test_image() takes what the ARM build has left. Both end in load(), which reads everything
 * into memory.
 */
#include "tests/support/boot_image.h"

#include <sstream>

#include "tests/support/process.h"

namespace {

// nm prints an address in hex, a kind and a name on each line, so three reads make one symbol.
// Undefined symbols have no address and would upset that count, hence --defined-only.
boot_image load(const bytes& kernel, const path& file, const path& elf) {
  boot_image image = {kernel, read_file(file), {}};
  std::istringstream listing(output_of("arm-none-eabi-nm --defined-only " + shell_word(elf)));
  uint32_t address = 0;
  std::string kind;
  std::string name;
  while (listing >> std::hex >> address >> kind >> name) image.symbols[name] = address;
  return image;
}

}  // namespace

uint32_t boot_image::offset(const std::string& symbol) const {
  if (!symbols.contains(symbol)) throw std::runtime_error("the image has no " + symbol);
  return symbols.at(symbol);
}

bytes test_kernel(const bytes& tail) {
  return join({read_file(ARM_BUILD_FOLDER "/test-kernel"), tail});
}

bytes largest_kernel() {
  bytes kernel = test_kernel(noise(0x200000));  // so that the image outgrows the two cached MiB
  const bytes filling = code_like(5000);
  while (kernel.size() < 0x1ffb000) kernel.insert(kernel.end(), filling.begin(), filling.end());
  // The last filling may overshoot by up to 4999 bytes. The limit is 32 MiB less 0x5000.
  kernel.resize(0x1ffb000);
  return kernel;
}

boot_image wrap(const bytes& kernel) {
  // Goes away on return, which is fine because load() has read the files by then.
  const scratch_folder folder;
  output_of(shell_word(WRAP_KERNEL) + " " + shell_word(folder.put("kernel", kernel)) + " " +
            shell_word(folder / "image") + " '' " + shell_word(folder / "elf"));
  return load(kernel, folder / "image", folder / "elf");
}

const boot_image& test_image() {
  // Loaded at the first call and then shared by the tests of the process.
  static const boot_image image =
      load(test_kernel(), ARM_BUILD_FOLDER "/test-image", ARM_BUILD_FOLDER "/test-image.elf");
  return image;
}
