// The fake firmware's books of pages and pool. Its RAM lies below 4 GiB, and whatever is not handed
// out is poisoned, so ASan catches an overrun or a use after free.
#pragma once

#include <map>

#include "efi/uefi/memory_types.h"
#include "tests/support/bytes.h"

class fake_memory {
 public:
  static constexpr uint32_t RAM = 0x40000000;
  static constexpr uint32_t RAM_END = RAM + 0x3000000;  // the pool follows
  static constexpr uint32_t DESCRIPTOR_BYTES = 48;

  struct pool_block {
    uint32_t size;
    EFI_MEMORY_TYPE type;
  };

  fake_memory();
  ~fake_memory();
  fake_memory(const fake_memory&) = delete;
  fake_memory& operator=(const fake_memory&) = delete;

  EFI_STATUS allocate_pages(EFI_ALLOCATE_TYPE how, uint64_t size, uint64_t& address);
  void* allocate_pool(EFI_MEMORY_TYPE type, uint32_t size);  // null if there is no room

  // False if that was not allocated.
  bool free_pages(uint64_t address, uint64_t size);
  bool free_pool(void* block);

  // The layout, with the allocated pages cut out of its free ranges.
  [[nodiscard]] std::vector<EFI_MEMORY_DESCRIPTOR> map() const;

  std::vector<EFI_MEMORY_DESCRIPTOR> layout;  // ranges outside the RAM must not be touched
  uint32_t map_key = 1;
  std::map<uint64_t, uint64_t> pages;  // address and size
  std::map<void*, pool_block> pool;
  std::vector<bytes> freed_pool;  // what the blocks held when they were freed

 private:
  uint32_t pool_next_ = RAM_END;
};

EFI_MEMORY_DESCRIPTOR free_range(uint64_t start, uint64_t size, uint64_t attributes = 0);
EFI_MEMORY_DESCRIPTOR runtime_range(uint64_t start, uint64_t pages);
