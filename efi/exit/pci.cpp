#include "efi/exit/pci.h"

#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/uefi/pci_io.h"

namespace efi {
namespace {

// Registers of the configuration space, and their values.
constexpr uint32_t COMMAND = 0x04;
constexpr uint16_t BUS_MASTER_ENABLE = 0x0004;
constexpr uint32_t CLASS_CODE = 0x0a;
constexpr uint16_t VGA_CONTROLLER = 0x0300;
constexpr uint16_t PCI_BRIDGE = 0x0604;

bool read_register(EFI_PCI_IO_PROTOCOL* device, uint32_t offset, uint16_t& value) {
  return device->Pci.Read(device, EfiPciIoWidthUint16, offset, 1, &value) == EFI_SUCCESS;
}

bool is_behind_a_bridge(EFI_PCI_IO_PROTOCOL* device) {
  UINTN segment = 0;
  UINTN bus = 0;
  UINTN slot = 0;
  UINTN function = 0;
  return device->GetLocation(device, &segment, &bus, &slot, &function) == EFI_SUCCESS && bus != 0;
}

// A display keeps its driver, so that the frame buffer stays in use.
void disconnect_driver(EFI_HANDLE handle) {
  EFI_PCI_IO_PROTOCOL* device = nullptr;
  if (handle_protocol(handle, EFI_PCI_IO_PROTOCOL_GUID, device) != EFI_SUCCESS) return;

  uint16_t class_code = 0;
  if (is_behind_a_bridge(device) && read_register(device, CLASS_CODE, class_code) &&
      class_code != VGA_CONTROLLER) {
    boot_services().DisconnectController(handle, nullptr, nullptr);
  }
}

void stop_bridge(EFI_HANDLE handle) {
  EFI_PCI_IO_PROTOCOL* device = nullptr;
  if (handle_protocol(handle, EFI_PCI_IO_PROTOCOL_GUID, device) != EFI_SUCCESS) return;

  uint16_t class_code = 0;
  if (device == nullptr || !read_register(device, CLASS_CODE, class_code) ||
      class_code != PCI_BRIDGE) {
    return;
  }

  uint16_t command = 0;
  if (!read_register(device, COMMAND, command) || (command & BUS_MASTER_ENABLE) == 0) return;

  command ^= BUS_MASTER_ENABLE;
  if (device->Pci.Write(device, EfiPciIoWidthUint16, COMMAND, 1, &command) != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to disable PCI busmastering\n");
  }
}

// The drivers go first, as they may need DMA to stop their devices.
void stop_devices(std::span<EFI_HANDLE> handles) {
  for (EFI_HANDLE handle : handles) disconnect_driver(handle);
  for (EFI_HANDLE handle : handles) stop_bridge(handle);
}

void report_no_handles() {
  log_message(LOG_ERROR "ERROR: Failed to locate PCI I/O handles'\n");
}

}  // namespace

void stop_pci_bridge_dma() {
  uint32_t bytes = 0;
  const EFI_STATUS status = size_handle_list(EFI_PCI_IO_PROTOCOL_GUID, bytes);
  if (status == EFI_SUCCESS || status == EFI_NOT_FOUND) return;
  if (status != EFI_BUFFER_TOO_SMALL) return report_no_handles();

  EFI_HANDLE* buffer = nullptr;
  if (allocate_pool(EfiLoaderData, bytes, buffer) != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to allocate memory for 'pci_handle'\n");
    return;
  }
  std::span<EFI_HANDLE> handles;
  if (fill_handle_list(EFI_PCI_IO_PROTOCOL_GUID, buffer, bytes, handles) == EFI_SUCCESS) {
    stop_devices(handles);
  } else {
    report_no_handles();
  }
  boot_services().FreePool(buffer);
}

}  // namespace efi
