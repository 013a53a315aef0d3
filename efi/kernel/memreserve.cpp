#include "efi/kernel/memreserve.h"

#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"

namespace efi {
namespace {

constexpr EFI_GUID memreserve_table_guid = {
    0x888eb0c6, 0x8ede, 0x4ff5, {0xa8, 0xf0, 0x9a, 0xee, 0x5c, 0xb9, 0x77, 0xc2}};

// What the fields mean is the kernel's business.
struct memreserve_record {
  uint32_t words[2];
  uint64_t double_word;
};
static_assert(sizeof(memreserve_record) == 16);

}  // namespace

void install_memreserve_table() {
  memreserve_record* record = nullptr;
  if (allocate_pool(EfiLoaderData, sizeof *record, record) != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to allocate memreserve entry!\n");
    return;
  }
  *record = {};
  if (install_table_or_free(memreserve_table_guid, record) != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to install memreserve config table!\n");
  }
}

}  // namespace efi
