/*
 * Hands out pages and pool from one stretch of host memory that is mapped at a fixed address.
 * Pages come from the free ranges of `layout`, highest place first; the pool starts at `RAM_END`,
 * grows upwards and does not reuse an address. ASan's poison follows the books: a block is usable
 * from its allocation until it is freed. `map` works out the memory map afresh from `layout` and
 * `pages`, and each successful allocation or release changes `map_key`.
 */
#include "tests/fake_firmware/memory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <optional>
#include <stdexcept>

namespace {

constexpr uint32_t POOL_END = fake_memory::RAM_END + 0x800000;
constexpr uint32_t POOL_GAP = 32;
// Fills new pool blocks, so that code which counts on zeroed memory shows itself.
constexpr uint8_t DIRT = 0xaf;

void* pointer(uint64_t address) {
  return reinterpret_cast<void*>(address);
}

void set_usable(uint64_t address, uint64_t size, bool usable) {
  // A layout may name addresses that are not mapped here, such as the runtime range at 0x8fe23000;
  // their poison is left alone.
  if (address < fake_memory::RAM || address + size > POOL_END) return;
  if (usable) {
    ASAN_UNPOISON_MEMORY_REGION(pointer(address), size);
  } else {
    ASAN_POISON_MEMORY_REGION(pointer(address), size);
  }
}

// `MAP_FIXED_NOREPLACE` fails if something already occupies the place, instead of overwriting it.
// The result exists only to initialise a static.
bool map_ram() {
  const size_t size = POOL_END - fake_memory::RAM;
  void* ram = mmap(pointer(fake_memory::RAM), size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (ram == MAP_FAILED) throw std::runtime_error("no room for the fake firmware's RAM");
  set_usable(fake_memory::RAM, size, false);
  return true;
}

uint64_t end_of(const EFI_MEMORY_DESCRIPTOR& range) {
  return range.PhysicalStart + range.NumberOfPages * EFI_PAGE_SIZE;
}

}  // namespace

EFI_MEMORY_DESCRIPTOR free_range(uint64_t start, uint64_t size, uint64_t attributes) {
  return {EfiConventionalMemory, start, 0, size / EFI_PAGE_SIZE, attributes};
}

// Takes a number of pages, whereas `free_range` takes bytes.
EFI_MEMORY_DESCRIPTOR runtime_range(uint64_t start, uint64_t pages) {
  return {EFI_MEMORY_TYPE{6}, start, 0, pages, uint64_t{1} << 63};
}

fake_memory::fake_memory() : layout{free_range(RAM, RAM_END - RAM), runtime_range(0x8fe23000, 3)} {
  // Static, so the mapping is made once per process and shared by each later `fake_memory`.
  [[maybe_unused]] static const bool mapped = map_ram();
}

// The mapping outlives the object, so everything is poisoned again for the next one.
fake_memory::~fake_memory() {
  for (const auto& [address, size] : pages) set_usable(address, size, false);
  set_usable(RAM_END, pool_next_ - RAM_END, false);
}

// Like real firmware, it takes the highest place that the request allows.
EFI_STATUS fake_memory::allocate_pages(EFI_ALLOCATE_TYPE how, uint64_t size, uint64_t& address) {
  // For `AllocateAddress` both bounds close in on the one place that fits. Otherwise `address` is
  // the last byte allowed: 0x41ffffff gives a limit of 0x42000000, and 0x2000 bytes then land at
  // 0x41ffe000.
  const uint64_t lowest = how == AllocateAddress ? address : 0;
  const uint64_t limit = how == AllocateAddress ? address + size : address + 1;
  std::optional<uint64_t> best;
  for (const EFI_MEMORY_DESCRIPTOR& range : map()) {
    const uint64_t end = std::min(end_of(range), limit);
    // Adds the size instead of subtracting it, since unsigned numbers would wrap in a range that
    // is too small.
    if (range.Type == EfiConventionalMemory &&
        end >= std::max(range.PhysicalStart, lowest) + size) {
      best = std::max(best.value_or(0), end - size);
    }
  }
  if (!best || size == 0) return how == AllocateAddress ? EFI_NOT_FOUND : EFI_OUT_OF_RESOURCES;
  // Happens when the limit or the wanted address is not at a page boundary.
  if (*best % EFI_PAGE_SIZE != 0) return EFI_INVALID_PARAMETER;

  address = *best;
  pages[address] = size;
  set_usable(address, size, true);
  ++map_key;
  return EFI_SUCCESS;
}

bool fake_memory::free_pages(uint64_t address, uint64_t size) {
  // The block before the first one that starts beyond `address` is the only one that can contain
  // it.
  auto block = pages.upper_bound(address);
  if (block == pages.begin() || size == 0) return false;
  const auto [start, whole] = *--block;
  if (address + size > start + whole) return false;

  pages.erase(block);
  // What is left on either side stays allocated: freeing 0x1000 at 0x40001000 out of
  // 0x40000000+0x4000 leaves 0x40000000+0x1000 and 0x40002000+0x2000.
  if (address > start) pages[start] = address - start;
  if (address + size < start + whole) pages[address + size] = start + whole - address - size;
  set_usable(address, size, false);
  ++map_key;
  return true;
}

void* fake_memory::allocate_pool(EFI_MEMORY_TYPE type, uint32_t size) {
  if (uint64_t{size} + 2 * POOL_GAP > POOL_END - pool_next_) return nullptr;

  void* block = pointer(pool_next_);
  set_usable(pool_next_, size, true);
  std::memset(block, DIRT, size);
  // Leaves at least 33 poisoned bytes behind each block and keeps the next one aligned to 32: a
  // size of 28 advances by 64, a size of 32 by 96. The check above reserves enough for this.
  pool_next_ += (size / POOL_GAP + 2) * POOL_GAP;
  pool[block] = {size, type};
  ++map_key;
  return block;
}

bool fake_memory::free_pool(void* block) {
  const auto entry = pool.extract(block);
  if (entry.empty()) return false;

  // Must come before the poisoning, or the copy itself would set off ASan.
  freed_pool.push_back(bytes_at(block, entry.mapped().size));
  set_usable(reinterpret_cast<uintptr_t>(block), entry.mapped().size, false);
  ++map_key;
  return true;
}

std::vector<EFI_MEMORY_DESCRIPTOR> fake_memory::map() const {
  std::vector<EFI_MEMORY_DESCRIPTOR> result;
  for (const EFI_MEMORY_DESCRIPTOR& range : layout) {
    // `next` is where the range is not yet described. The blocks come in order of address, and
    // each adds the free part before it and then itself; empty parts are left out. One page at the
    // very top thus gives two entries.
    uint64_t next = range.PhysicalStart;
    const auto add_up_to = [&](uint64_t end, EFI_MEMORY_TYPE type) {
      if (end > next) {
        result.push_back({type, next, 0, (end - next) / EFI_PAGE_SIZE, range.Attribute});
      }
      next = end;
    };
    for (const auto& [address, size] : pages) {
      if (address < range.PhysicalStart || address >= end_of(range)) continue;
      add_up_to(address, range.Type);
      add_up_to(address + size, EfiLoaderData);
    }
    add_up_to(end_of(range), range.Type);
  }
  return result;
}
