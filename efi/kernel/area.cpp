#include "efi/kernel/area.h"

#include "efi/firmware/console.h"
#include "efi/firmware/pages.h"
#include "image/layout.h"
#include "lib/alignment.h"

namespace efi {

static_assert(KERNEL_RESERVE_OFFSET + TRANSLATION_TABLE_BYTES <= KERNEL_ENTRY_OFFSET);

EFI_STATUS reserve_kernel_area(kernel_area& area) {
  // Take enough to find an aligned base in, and give the rest back.
  constexpr uint32_t SLACK_BYTES = KERNEL_BASE_ALIGNMENT;
  uint32_t start = 0;
  const EFI_STATUS status =
      allocate_lowest_pages(KERNEL_RESERVE_BYTES + SLACK_BYTES, EFI_PAGE_SIZE, start, 0);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Unable to allocate memory for uncompressed kernel.\n");
    return status;
  }

  // The first pages above the base are not needed, so they may belong to the firmware.
  uint32_t kernel_base = align_down(start, KERNEL_BASE_ALIGNMENT);
  if (start > kernel_base + KERNEL_RESERVE_OFFSET) {
    kernel_base += KERNEL_BASE_ALIGNMENT;
    log_message(LOG_INFO "Free memory starts at 0x%lx, setting kernel_base to 0x%lx\n", start,
                kernel_base);
  }
  area = {kernel_base + KERNEL_ENTRY_OFFSET, kernel_base + KERNEL_RESERVE_OFFSET,
          KERNEL_RESERVE_BYTES};

  const uint32_t head_bytes = area.reserve_address - start;
  release_pages(head_bytes, start);
  release_pages(SLACK_BYTES - head_bytes, area.reserve_address + area.reserve_bytes);

  log_message(LOG_DEBUG "DEBUG: image addr == 0x%lx, reserve_addr == 0x%lx\n", area.kernel_address,
              area.reserve_address);
  return EFI_SUCCESS;
}

}  // namespace efi
