#include "efi/files/loader.h"

#include <string.h>

#include "efi/files/volumes.h"
#include "efi/firmware/console.h"
#include "efi/firmware/pages.h"
#include "efi/firmware/services.h"
#include "lib/alignment.h"

namespace efi {
namespace {

constexpr uint32_t TOTAL_MAX_BYTES = align_down<uint32_t>(UINT32_MAX, EFI_PAGE_SIZE);

// The pages that hold the files so far. There are none while the size is 0.
struct file_block {
  uint32_t soft_limit;
  uint32_t hard_limit;
  uint32_t address;
  uint32_t size;
};

// The name is built where GetInfo will put its own, so one buffer serves both.
struct named_file {
  EFI_FILE_INFO info;
  file_name name;
};

EFI_STATUS allocate_within_limits(const file_block& block, uint32_t size, uint32_t& address) {
  if (block.soft_limit < block.hard_limit) {
    const EFI_STATUS status = allocate_pages_below(size, address, block.soft_limit);
    if (status != EFI_OUT_OF_RESOURCES) return status;
  }
  return allocate_pages_below(size, address, block.hard_limit);
}

EFI_STATUS grow(file_block& block, uint64_t more_bytes) {
  if (more_bytes > TOTAL_MAX_BYTES - block.size) return EFI_OUT_OF_RESOURCES;

  const uint32_t size = block.size + static_cast<uint32_t>(more_bytes);
  if (page_count(size) > page_count(block.size)) {
    uint32_t address = 0;
    const EFI_STATUS status = allocate_within_limits(block, size, address);
    if (status != EFI_SUCCESS) return status;

    if (block.size != 0) memcpy(pointer_to(address), pointer_to(block.address), block.size);
    release_pages(block.size, block.address);
    block.address = address;
  }
  block.size = size;
  return EFI_SUCCESS;
}

EFI_STATUS read_fully(EFI_FILE_PROTOCOL* file, uint32_t address, uint32_t missing) {
  while (missing != 0) {
    UINTN count = missing;
    const EFI_STATUS status = file->Read(file, &count, pointer_to(address));
    if (status != EFI_SUCCESS) return status;
    if (count == 0) return EFI_LOAD_ERROR;
    address += count;
    missing -= count;
  }
  return EFI_SUCCESS;
}

EFI_STATUS report_unreadable(EFI_STATUS failure) {
  log_message(LOG_ERROR "ERROR: Failed to read file\n");
  return failure;
}

EFI_STATUS append_open_file(file_block& block, EFI_FILE_PROTOCOL* file, named_file& named) {
  UINTN info_bytes = sizeof named;
  EFI_STATUS status = file->GetInfo(file, &EFI_FILE_INFO_ID, &info_bytes, &named);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to get file info\n");
    return status;
  }

  // A directory opens like a file, but reading it like one crashes some firmware.
  if ((named.info.Attribute & EFI_FILE_DIRECTORY) != 0) return report_unreadable(EFI_LOAD_ERROR);

  const uint32_t offset = block.size;
  status = grow(block, named.info.FileSize);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to allocate memory for files\n");
    return status;
  }

  status = read_fully(file, block.address + offset, block.size - offset);
  return status == EFI_SUCCESS ? EFI_SUCCESS : report_unreadable(status);
}

EFI_STATUS append_file(file_block& block, const EFI_LOADED_IMAGE_PROTOCOL& image,
                       named_file& named) {
  EFI_FILE_PROTOCOL* root = nullptr;
  EFI_STATUS status = open_volume_of(image, named.name, root);
  if (status != EFI_SUCCESS) return status;

  for (char16_t* unit = named.name; *unit != u'\0'; ++unit) {
    if (*unit == u'/') *unit = u'\\';
  }
  EFI_FILE_PROTOCOL* file = nullptr;
  status = root->Open(root, &file, named.name, EFI_FILE_MODE_READ, 0);
  if (status == EFI_SUCCESS) {
    status = append_open_file(block, file, named);
    file->Close(file);
  } else {
    log_message(LOG_ERROR "ERROR: Failed to open file: %ls\n", named.name);
  }
  root->Close(root);
  return status;
}

}  // namespace

EFI_STATUS load_files_named_by_option(const EFI_LOADED_IMAGE_PROTOCOL& image,
                                      std::u16string_view option, uint32_t soft_limit,
                                      uint32_t hard_limit, uint32_t* address, uint32_t* size) {
  if (address == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;

  const void* options = image.LoadOptions;
  uint32_t options_bytes = image.LoadOptionsSize;
  load_options_hook(&options, &options_bytes);
  utf16_span rest = load_option_units(options, options_bytes);

  file_block block = {soft_limit, hard_limit, 0, 0};
  named_file named;
  while (take_file_name(rest, option, named.name)) {
    if (named.name[0] == u'\0') continue;

    const EFI_STATUS status = append_file(block, image, named);
    if (status != EFI_SUCCESS) {
      release_pages(block.size, block.address);
      return status;
    }
  }
  *address = block.address;
  *size = block.size;
  return block.size != 0 ? EFI_SUCCESS : EFI_NOT_READY;
}

}  // namespace efi
