#include "efi/kernel/tree_source.h"

#include <libfdt.h>
#include <string.h>

#include "efi/files/loader.h"
#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/console.h"
#include "efi/firmware/pages.h"
#include "efi/firmware/services.h"
#include "efi/kernel/tree.h"
#include "efi/security/secure_boot.h"

namespace efi {
namespace {

const void* find_firmware_device_tree(uint32_t& size) {
  const void* tree = find_configuration_table(EFI_DTB_TABLE_GUID);
  if (tree == nullptr) return nullptr;

  if (fdt_check_header(tree) != 0) {
    log_message(LOG_ERROR "ERROR: Invalid header detected on UEFI supplied FDT, ignoring ...\n");
    return nullptr;
  }
  size = tree_bytes(tree);
  return tree;
}

// A tree is not signed, and it could undo all that Secure Boot protects.
EFI_STATUS load_tree_file(const EFI_LOADED_IMAGE_PROTOCOL& image, const char* command_line,
                          uint32_t& address, uint32_t& size) {
  if (query_secure_boot_state() == SECURE_BOOT_DISABLED) {
    return load_files_named_by_option(image, u"dtb=", NO_ADDRESS_LIMIT, NO_ADDRESS_LIMIT, &address,
                                      &size);
  }
  if (command_line != nullptr && strstr(command_line, "dtb=") != nullptr) {
    log_message(LOG_ERROR "ERROR: Ignoring DTB from command line.\n");
  }
  return EFI_NOT_READY;
}

}  // namespace

bool choose_tree_source(const EFI_LOADED_IMAGE_PROTOCOL& image, const char* command_line,
                        tree_source& source) {
  source = {};
  uint32_t address = 0;
  const EFI_STATUS status = load_tree_file(image, command_line, address, source.size);
  if (status == EFI_SUCCESS) {
    source.tree = pointer_to(address);
    source.from_file = true;
    log_message(LOG_INFO "Using DTB from command line\n");
    return true;
  }
  if (status != EFI_NOT_READY) {
    log_message(LOG_ERROR "ERROR: Failed to load device tree!\n");
    return false;
  }

  source.tree = find_firmware_device_tree(source.size);
  log_message(source.tree != nullptr ? LOG_INFO "Using DTB from configuration table\n"
                                     : LOG_INFO "Generating empty DTB\n");
  return true;
}

void release_tree_source(const tree_source& source) {
  if (source.from_file) release_pages(source.size, address_of(source.tree));
}

}  // namespace efi
