#include "efi/files/volumes.h"

#include <string.h>

#include <algorithm>

#include "efi/firmware/console.h"
#include "efi/firmware/services.h"

namespace efi {

EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL* path_from_text_protocol_ptr;

namespace {

EFI_STATUS open_root(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* file_system, EFI_FILE_PROTOCOL*& root) {
  const EFI_STATUS status = file_system->OpenVolume(file_system, &root);
  if (status != EFI_SUCCESS) log_message(LOG_ERROR "ERROR: Failed to open volume\n");
  return status;
}

void copy_path_name(const EFI_DEVICE_PATH_PROTOCOL& node, file_name& name) {
  const size_t bytes = std::max<size_t>(node.Length, sizeof node) - sizeof node;
  const size_t units = std::min<size_t>(bytes / sizeof(char16_t), FILE_NAME_MAX_UNITS);
  memcpy(name, &node + 1, units * sizeof(char16_t));
  name[units] = u'\0';
}

EFI_STATUS open_volume_on_path(const EFI_DEVICE_PATH_PROTOCOL* path, file_name& name,
                               EFI_FILE_PROTOCOL*& root) {
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* file_system = nullptr;
  if (protocol_on_path(path, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, file_system) != EFI_SUCCESS) {
    return EFI_NOT_FOUND;
  }
  if (path->Type != MEDIA_DEVICE_PATH || path->SubType != MEDIA_FILEPATH_DP) {
    log_message(LOG_WARNING "WARNING: Unexpected device path node type: (%x, %x)\n", path->Type,
                path->SubType);
    return EFI_LOAD_ERROR;
  }
  copy_path_name(*path, name);
  return open_root(file_system, root);
}

EFI_STATUS open_volume_named_by(file_name& name, EFI_FILE_PROTOCOL*& root) {
  if (path_from_text_protocol_ptr == nullptr &&
      locate_protocol(EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL_GUID, path_from_text_protocol_ptr) !=
          EFI_SUCCESS) {
    return EFI_UNSUPPORTED;
  }
  EFI_DEVICE_PATH_PROTOCOL* path = path_from_text_protocol_ptr->ConvertTextToDevicePath(name);
  if (path == nullptr) return EFI_NOT_FOUND;

  const EFI_STATUS status = open_volume_on_path(path, name, root);
  boot_services().FreePool(path);
  return status;
}

}  // namespace

EFI_STATUS open_volume_of(const EFI_LOADED_IMAGE_PROTOCOL& image, file_name& name,
                          EFI_FILE_PROTOCOL*& root) {
  EFI_STATUS status = open_volume_named_by(name, root);
  if (status != EFI_NOT_FOUND && status != EFI_UNSUPPORTED) return status;

  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* file_system = nullptr;
  status = handle_protocol(image.DeviceHandle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, file_system);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to handle fs_proto\n");
    return status;
  }
  return open_root(file_system, root);
}

}  // namespace efi
