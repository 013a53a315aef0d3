#include "efi/last_stage.h"

#include "boot/firmware_handover.h"
#include "efi/exit/boot_services.h"
#include "efi/exit/runtime_map.h"
#include "efi/firmware/console.h"
#include "efi/firmware/pages.h"
#include "efi/firmware/services.h"
#include "efi/kernel/cpu_state.h"
#include "efi/kernel/tree.h"
#include "efi/kernel/tree_source.h"
#include "efi/options/settings.h"

namespace efi {
namespace {

struct exit_context {
  memory_map_record* map;
  runtime_map_buffer runtime_map;  // not used with opt_novamap
  uint32_t runtime_count;
  void* tree;
};

EFI_STATUS update_tree_with_final_map(memory_map_record& map, void* untyped_context) {
  auto& context = *static_cast<exit_context*>(untyped_context);
  context.map = &map;
  const bool updated =
      assign_runtime_virtual_addresses(map, context.runtime_map, context.runtime_count) &&
      describe_memory_map(context.tree, map);
  return updated ? EFI_SUCCESS : EFI_LOAD_ERROR;
}

// The next three are true once boot services are gone. Otherwise they give back what they took.

bool fill_tree_and_exit(const tree_source& source, EFI_HANDLE image_handle,
                        const char* command_line, exit_context& context) {
  if (!build_kernel_tree(context.tree, source.tree, source.size, command_line)) {
    log_message(LOG_ERROR "ERROR: Unable to construct new device tree.\n");
    return false;
  }
  if (exit_boot_services_with_map(image_handle, &context, update_tree_with_final_map) !=
      EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Exit boot services failed.\n");
    return false;
  }
  return true;
}

bool allocate_tree_and_exit(const tree_source& source, EFI_HANDLE image_handle,
                            const char* command_line, exit_context& context) {
  log_message(LOG_INFO "Exiting boot services...\n");
  uint32_t buffer = 0;
  if (allocate_pages_below(DEVICE_TREE_BUFFER_BYTES, buffer, NO_ADDRESS_LIMIT) != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Unable to allocate memory for new device tree.\n");
    return false;
  }
  context.tree = pointer_to(buffer);

  const bool exited = fill_tree_and_exit(source, image_handle, command_line, context);
  if (!exited) release_pages(DEVICE_TREE_BUFFER_BYTES, buffer);
  return exited;
}

bool choose_tree_and_exit(const EFI_LOADED_IMAGE_PROTOCOL& image, EFI_HANDLE image_handle,
                          const char* command_line, exit_context& context) {
  tree_source source = {};
  if (!choose_tree_source(image, command_line, source)) return false;

  const bool exited = allocate_tree_and_exit(source, image_handle, command_line, context);
  if (!exited) release_tree_source(source);
  return exited;
}

[[noreturn]] void hand_over(uint32_t kernel_address, const exit_context& context) {
  if (!opt_novamap) install_runtime_map(*context.map, context.runtime_map, context.runtime_count);
  record_cpu_state_at_exit();
  firmware_handover_entry(kernel_address, context.tree, tree_bytes(context.tree));
}

EFI_STATUS give_up(EFI_STATUS status) {
  log_message(LOG_ERROR "ERROR: Failed to update FDT and exit boot services\n");
  return status;
}

}  // namespace

EFI_STATUS build_tree_and_exit_firmware(EFI_HANDLE image_handle,
                                        const EFI_LOADED_IMAGE_PROTOCOL& image,
                                        uint32_t kernel_address, const char* command_line) {
  exit_context context = {};
  const EFI_STATUS status =
      opt_novamap ? EFI_SUCCESS : alloc_runtime_map_buffer(context.runtime_map);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Unable to retrieve UEFI memory map.\n");
    return give_up(status);
  }

  if (!choose_tree_and_exit(image, image_handle, command_line, context)) {
    if (!opt_novamap) boot_services().FreePool(context.runtime_map.descriptors);
    return give_up(EFI_LOAD_ERROR);
  }
  hand_over(kernel_address, context);
}

}  // namespace efi
