#include "efi/firmware/pages.h"

#include <string.h>

#include <algorithm>

#include "efi/firmware/console.h"
#include "efi/firmware/memory_map.h"
#include "efi/firmware/services.h"
#include "lib/alignment.h"

namespace efi {
namespace {

constexpr uint64_t ADDRESS_SPACE_END = uint64_t{1} << 32;

EFI_STATUS allocate_pages(EFI_ALLOCATE_TYPE how, EFI_PHYSICAL_ADDRESS where, uint32_t size,
                          uint32_t& address) {
  const EFI_STATUS status =
      boot_services().AllocatePages(how, EfiLoaderData, page_count(size), &where);
  if (status == EFI_SUCCESS) address = static_cast<uint32_t>(where);
  return status;
}

bool is_free_for_good(const EFI_MEMORY_DESCRIPTOR& range) {
  return range.Type == EfiConventionalMemory && (range.Attribute & EFI_MEMORY_HOT_PLUGGABLE) == 0;
}

bool has_room(const EFI_MEMORY_DESCRIPTOR& range, uint64_t start, uint32_t size) {
  const uint64_t end = start + uint64_t{page_count(size)} * EFI_PAGE_SIZE;
  return end <= range.PhysicalStart + range.NumberOfPages * EFI_PAGE_SIZE &&
         end <= ADDRESS_SPACE_END;
}

}  // namespace

EFI_STATUS allocate_pages_below(uint32_t size, uint32_t& address, uint32_t max_address) {
  const uint32_t last_byte_of_a_page = align_down<uint32_t>(max_address + 1, EFI_PAGE_SIZE) - 1;
  return allocate_pages(AllocateMaxAddress, last_byte_of_a_page, size, address);
}

EFI_STATUS allocate_lowest_pages(uint32_t size, uint32_t alignment, uint32_t& address,
                                 uint32_t min_address) {
  memory_map_record* map = nullptr;
  const EFI_STATUS status = fetch_memory_map(map, false);
  if (status != EFI_SUCCESS) return status;

  bool allocated = false;
  for (uint32_t i = 0; !allocated && i < descriptor_count(*map); ++i) {
    const EFI_MEMORY_DESCRIPTOR& range = descriptor_at(*map, i);
    const uint64_t start = align_up(std::max<uint64_t>(range.PhysicalStart, min_address),
                                    std::max(alignment, EFI_PAGE_SIZE));
    allocated = is_free_for_good(range) && has_room(range, start, size) &&
                allocate_pages(AllocateAddress, start, size, address) == EFI_SUCCESS;
  }
  boot_services().FreePool(map);
  return allocated ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void release_pages(uint32_t size, uint32_t address) {
  if (size != 0) boot_services().FreePages(address, page_count(size));
}

EFI_STATUS move_image_to_pages(uint32_t* image_address, uint32_t image_size, uint32_t alloc_size,
                               uint32_t preferred_address, uint32_t alignment,
                               uint32_t min_address) {
  if (image_address == nullptr || image_size == 0 || alloc_size < image_size) {
    return EFI_INVALID_PARAMETER;
  }

  uint32_t address = 0;
  EFI_STATUS status = allocate_pages(AllocateAddress, preferred_address, alloc_size, address);
  if (status != EFI_SUCCESS) {
    status = allocate_lowest_pages(alloc_size, alignment, address, min_address);
  }
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: Failed to allocate usable memory for kernel.\n");
    return status;
  }
  memcpy(pointer_to(address), pointer_to(*image_address), image_size);
  *image_address = address;
  return EFI_SUCCESS;
}

}  // namespace efi
