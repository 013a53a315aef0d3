#include "efi/display/setup.h"

#include "efi/display/mode_choice.h"
#include "efi/display/mode_listing.h"
#include "efi/display/modes.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"

namespace efi {
namespace {

bool is_console_device(EFI_HANDLE handle) {
  void* unused = nullptr;
  return handle_protocol(handle, EFI_CONSOLE_OUT_DEVICE_GUID, unused) == EFI_SUCCESS;
}

// Of those with a usable current mode, the one that shows the console, else the first, else null.
EFI_GRAPHICS_OUTPUT_PROTOCOL* choose_display(std::span<EFI_HANDLE> handles,
                                             const EFI_GUID& protocol_guid) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* first = nullptr;
  for (EFI_HANDLE handle : handles) {
    EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = nullptr;
    if (handle_protocol(handle, protocol_guid, graphics) != EFI_SUCCESS ||
        !is_usable(*graphics->Mode->Info)) {
      continue;
    }
    if (is_console_device(handle)) return graphics;
    if (first == nullptr) first = graphics;
  }
  return first;
}

void apply_request(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  if (display_mode_request.kind == DISPLAY_REQUEST_LIST) list_modes(graphics);

  const uint32_t target = choose_mode(graphics, display_mode_request);
  if (target != graphics.Mode->Mode && graphics.SetMode(&graphics, target) != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to set requested mode\n");
  }
}

EFI_STATUS configure_one_of(std::span<EFI_HANDLE> handles, const EFI_GUID& protocol_guid,
                            display_info_record& record) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = choose_display(handles, protocol_guid);
  if (graphics == nullptr) return EFI_NOT_FOUND;

  apply_request(*graphics);
  describe_current_mode(record, *graphics->Mode);
  return EFI_SUCCESS;
}

EFI_STATUS configure_display_mode(display_info_record& record, const EFI_GUID& protocol_guid,
                                  uint32_t handles_bytes) {
  EFI_HANDLE* buffer = nullptr;
  EFI_STATUS status = allocate_pool(EfiLoaderData, handles_bytes, buffer);
  if (status != EFI_SUCCESS) return status;

  std::span<EFI_HANDLE> handles;
  status = fill_handle_list(protocol_guid, buffer, handles_bytes, handles);
  if (status == EFI_SUCCESS) status = configure_one_of(handles, protocol_guid, record);
  boot_services().FreePool(buffer);
  return status;
}

display_info_record* config_table_alloc_thunk() {
  return create_display_info_table();
}

}  // namespace

display_info_record* set_up_display() {
  uint32_t handles_bytes = 0;
  if (size_handle_list(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, handles_bytes) != EFI_BUFFER_TOO_SMALL) {
    return nullptr;
  }

  display_info_record* record = config_table_alloc_thunk();
  if (record == nullptr) return nullptr;
  if (configure_display_mode(*record, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, handles_bytes) ==
      EFI_SUCCESS) {
    return record;
  }

  remove_display_info_table(record);
  return nullptr;
}

}  // namespace efi
