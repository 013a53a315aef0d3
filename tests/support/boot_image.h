// Boot images, made the way that `make image` makes them.
#pragma once

#include <map>
#include <string>

#include "tests/support/files.h"

constexpr const char* WRAP_KERNEL = ARM_BUILD_FOLDER "/wrap-kernel";

// It is both a firmware to boot under and a sample of real ARM code.
constexpr const char* U_BOOT = "/usr/lib/u-boot/qemu_arm/u-boot.bin";

struct boot_image {
  bytes kernel;
  bytes file;
  std::map<std::string, uint32_t> symbols;

  // The link address, which is also the offset in the file.
  [[nodiscard]] uint32_t offset(const std::string& symbol) const;
};

// The test kernel, with `tail` appended.
bytes test_kernel(const bytes& tail = {});

// The test kernel, filled up to the most that an image can hold.
bytes largest_kernel();

boot_image wrap(const bytes& kernel);

// The image that the ARM build has made of the bare test kernel.
const boot_image& test_image();
