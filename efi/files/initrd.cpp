#include "efi/files/initrd.h"

#include "efi/files/loader.h"
#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/console.h"
#include "efi/firmware/pages.h"
#include "efi/firmware/services.h"
#include "efi/options/settings.h"
#include "efi/security/measurement.h"
#include "efi/uefi/load_file.h"
#include "lib/alignment.h"

namespace efi {
namespace {

constexpr uint32_t REACH_BYTES = 0x20000000;
constexpr uint32_t REACH_ALIGNMENT = 0x400000;

// Names both the provider's device path and the table.
constexpr EFI_GUID ZERAK_EFI_INITRD_MEDIA_GUID = {
    0x5568e427, 0x68fc, 0x4f3d, {0xac, 0x74, 0xca, 0x55, 0x52, 0x31, 0xcc, 0x68}};

constexpr struct {
  VENDOR_DEVICE_PATH vendor;
  EFI_DEVICE_PATH_PROTOCOL end;
} PROVIDER_PATH = {
    {{MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP, sizeof(VENDOR_DEVICE_PATH)}, ZERAK_EFI_INITRD_MEDIA_GUID},
    {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, sizeof(EFI_DEVICE_PATH_PROTOCOL)},
};
static_assert(sizeof PROVIDER_PATH == 24);

struct initrd_table {
  uint32_t base;
  uint32_t size;
};
static_assert(sizeof(initrd_table) == 8);

// EFI_NOT_FOUND leaves the initrd to the command line. The provider may fill less than the `room`
// that it asks for.
EFI_STATUS load_from_provider(uint32_t limit, initrd_table& initrd, uint32_t& room) {
  const EFI_DEVICE_PATH_PROTOCOL* path = &PROVIDER_PATH.vendor.Header;
  EFI_LOAD_FILE2_PROTOCOL* provider = nullptr;
  EFI_STATUS status = protocol_on_path(path, EFI_LOAD_FILE2_PROTOCOL_GUID, provider);
  if (status != EFI_SUCCESS) return status;

  if (provider->LoadFile(provider, path, false, &room, nullptr) != EFI_BUFFER_TOO_SMALL) {
    return EFI_LOAD_ERROR;
  }
  status = allocate_pages_below(room, initrd.base, limit);
  if (status != EFI_SUCCESS) return status;

  initrd.size = room;
  if (provider->LoadFile(provider, path, false, &initrd.size, pointer_to(initrd.base)) !=
      EFI_SUCCESS) {
    release_pages(room, initrd.base);
    return EFI_LOAD_ERROR;
  }

  log_message(LOG_INFO "Loaded initrd from ZERAK_EFI_INITRD_MEDIA_GUID device path\n");
  if (initrd.size != 0 && measure_tagged_data(pointer_to(initrd.base), initrd.size,
                                              measured_event::initrd) == EFI_SUCCESS) {
    log_message(LOG_INFO "Measured initrd data into PCR 9\n");
  }
  return EFI_SUCCESS;
}

// Releases the initrd if the kernel cannot be told of it.
EFI_STATUS publish(const initrd_table& initrd, uint32_t room) {
  initrd_table* table = nullptr;
  EFI_STATUS status = allocate_pool(EfiLoaderData, sizeof *table, table);
  if (status == EFI_SUCCESS) {
    *table = initrd;
    status = install_table_or_free(ZERAK_EFI_INITRD_MEDIA_GUID, table);
  }
  if (status != EFI_SUCCESS) release_pages(room, initrd.base);
  return status;
}

}  // namespace

uint32_t initrd_limit(uint32_t kernel_address) {
  const uint32_t base = align_down(kernel_address, REACH_ALIGNMENT);
  return base > NO_ADDRESS_LIMIT - REACH_BYTES ? NO_ADDRESS_LIMIT : base + REACH_BYTES;
}

EFI_STATUS obtain_initrd(const EFI_LOADED_IMAGE_PROTOCOL& image, uint32_t soft_limit,
                         uint32_t hard_limit) {
  if (opt_noinitrd) return EFI_SUCCESS;

  initrd_table initrd = {};
  uint32_t room = 0;
  EFI_STATUS status = load_from_provider(hard_limit, initrd, room);
  if (status == EFI_NOT_FOUND) {
    status = load_files_named_by_option(image, u"initrd=", soft_limit, hard_limit, &initrd.base,
                                        &initrd.size);
    room = initrd.size;
    if (status == EFI_NOT_READY || status == EFI_UNSUPPORTED) return EFI_SUCCESS;
    if (status == EFI_SUCCESS) log_message(LOG_INFO "Loaded initrd from command line option\n");
  }
  if (status == EFI_SUCCESS) status = publish(initrd, room);
  if (status != EFI_SUCCESS) log_message(LOG_ERROR "ERROR: Failed to load initrd: 0x%lx\n", status);
  return status;
}

}  // namespace efi
