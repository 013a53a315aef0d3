// The sequence of the UEFI road.
#include "efi/entry.h"

#include "efi/display/setup.h"
#include "efi/exit/runtime_map.h"
#include "efi/files/initrd.h"
#include "efi/firmware/console.h"
#include "efi/firmware/pages.h"
#include "efi/firmware/services.h"
#include "efi/kernel/area.h"
#include "efi/kernel/cpu_state.h"
#include "efi/kernel/memreserve.h"
#include "efi/last_stage.h"
#include "efi/options/command_line.h"
#include "efi/options/settings.h"
#include "efi/security/event_log.h"
#include "efi/security/random_seed.h"
#include "lib/arm/stack_guard.h"

namespace efi {
namespace {

constexpr char BUILT_IN_COMMAND_LINE[] = "";

EFI_STATUS take_command_line(const EFI_LOADED_IMAGE_PROTOCOL& image, char*& command_line) {
  uint32_t length = 0;
  char* line = convert_load_options(image, length);
  if (line == nullptr) {
    log_message(LOG_ERROR "ERROR: getting command line via LOADED_IMAGE_PROTOCOL\n");
    return EFI_OUT_OF_RESOURCES;
  }

  EFI_STATUS status = *line == '\0' ? parse_boot_options(BUILT_IN_COMMAND_LINE) : EFI_SUCCESS;
  if (status == EFI_SUCCESS) status = parse_boot_options(line);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to parse options\n");
    boot_services().FreePool(line);
    return status;
  }
  command_line = line;
  return EFI_SUCCESS;
}

EFI_STATUS boot_via_firmware(EFI_HANDLE image_handle, const EFI_LOADED_IMAGE_PROTOCOL& image,
                             uint32_t kernel_address, const char* command_line) {
  EFI_STATUS status = check_cpu_and_record_state();
  if (status != EFI_SUCCESS) return status;

  // The kernel can start without any of these.
  display_info_record* display = set_up_display();
  collect_tpm_event_log();
  obtain_initrd(image, NO_ADDRESS_LIMIT, initrd_limit(kernel_address));
  install_random_seed_table();
  check_runtime_properties();
  install_memreserve_table();

  status = build_tree_and_exit_firmware(image_handle, image, kernel_address, command_line);
  remove_display_info_table(display);
  return status;
}

EFI_STATUS place_kernel_and_boot(EFI_HANDLE image_handle, const EFI_LOADED_IMAGE_PROTOCOL& image,
                                 const char* command_line) {
  kernel_area area = {};
  EFI_STATUS status = reserve_kernel_area(area);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to relocate kernel\n");
    return status;
  }
  status = boot_via_firmware(image_handle, image, area.kernel_address, command_line);
  release_pages(area.reserve_bytes, area.reserve_address);
  return status;
}

}  // namespace

EFI_STATUS firmware_entry(EFI_HANDLE image_handle, EFI_SYSTEM_TABLE* system_table) {
  firmware_system_table = system_table;
  if (system_table->Hdr.Signature != EFI_SYSTEM_TABLE_SIGNATURE) return EFI_INVALID_PARAMETER;
  bind_stack_guard();

  EFI_LOADED_IMAGE_PROTOCOL* image = nullptr;
  EFI_STATUS status = handle_protocol(image_handle, EFI_LOADED_IMAGE_PROTOCOL_GUID, image);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to get loaded image protocol\n");
    return status;
  }

  char* command_line = nullptr;
  status = take_command_line(*image, command_line);
  if (status != EFI_SUCCESS) return status;

  log_message(LOG_INFO "Booting Zerak Kernel...\n");
  status = place_kernel_and_boot(image_handle, *image, command_line);
  boot_services().FreePool(command_line);
  return status;
}

}  // namespace efi
