// Whole pages of EfiLoaderData, asked for by their size in bytes. An address is stored only on
// success, and 0 is an address like any other.
#pragma once

#include "efi/uefi/memory_types.h"

namespace efi {

constexpr uint32_t NO_ADDRESS_LIMIT = UINT32_MAX;

constexpr uint32_t page_count(uint32_t size) {
  return static_cast<uint32_t>((uint64_t{size} + EFI_PAGE_SIZE - 1) / EFI_PAGE_SIZE);
}

// `max_address` is the highest byte that the pages may take, and at least the first page's last.
[[nodiscard]] EFI_STATUS allocate_pages_below(uint32_t size, uint32_t& address,
                                              uint32_t max_address);

// Takes the first free range of the memory map that has room, at its lowest address that is
// aligned and not below `min_address`. EFI_NOT_FOUND if there is none.
[[nodiscard]] EFI_STATUS allocate_lowest_pages(uint32_t size, uint32_t alignment, uint32_t& address,
                                               uint32_t min_address);

// Does nothing for a size of 0.
void release_pages(uint32_t size, uint32_t address);

// Copies the image at *image_address into `alloc_size` bytes of new pages, at the preferred address
// or else the lowest possible, and stores their address there. The old pages stay allocated.
[[nodiscard]] EFI_STATUS move_image_to_pages(uint32_t* image_address, uint32_t image_size,
                                             uint32_t alloc_size, uint32_t preferred_address,
                                             uint32_t alignment, uint32_t min_address);

}  // namespace efi
