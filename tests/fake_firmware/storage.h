// Where the fake firmware has files.
#pragma once

#include "efi/uefi/file_system.h"
#include "efi/uefi/load_file.h"
#include "tests/fake_firmware/firmware.h"

struct fake_file {
  bytes content;
  uint64_t claimed_size = content.size();
  uint64_t attributes = 0x27;  // read-only, hidden, system and archive: none of them matters
};

// Volume 0 is the one that the image came from. A read gives at most 1000 bytes.
struct fake_volume : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  explicit fake_volume(uint8_t number = 0);

  std::map<std::u16string, fake_file> files;
};

// Takes "1:name" for a file on volume 1, "1:" for that volume alone, and all else for a bare name.
struct fake_path_parser : EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL {
  fake_path_parser();
};

struct fake_initrd_provider : EFI_LOAD_FILE2_PROTOCOL {
  explicit fake_initrd_provider(bytes content);

  bytes initrd;
};
