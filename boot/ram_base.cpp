#include "boot/ram_base.h"

#include <libfdt.h>
#include <string.h>

#include <algorithm>
#include <optional>
#include <span>

#include "image/layout.h"
#include "lib/alignment.h"
#include "lib/byte_order.h"
#include "lib/tree_check.h"

namespace boot {
namespace {

constexpr uintptr_t TREE_ALIGNMENT = 8;
constexpr uint32_t MAX_CELLS = 2;
constexpr uint32_t NO_START = UINT32_MAX;
constexpr uint32_t HIGHEST_BASE = align_down<uint32_t>(UINT32_MAX, KERNEL_BASE_ALIGNMENT);

using cell_list = std::span<const fdt32_t>;

// How many cells the address and the size of a range take.
struct range_format {
  uint32_t address_cells;
  uint32_t size_cells;
};

struct memory_range {
  uint32_t base;
  uint64_t end;
};

struct ram_search {
  uint32_t guess;
  range_format format;
  std::optional<memory_range> usable;
  uint32_t lowest_start;
};

// The whole cells of a property. Their address is null if the property or the node is absent.
cell_list property_cells(const void* tree, int node, const char* name) {
  int length = 0;
  const void* value = node < 0 ? nullptr : fdt_getprop(tree, node, name, &length);
  if (value == nullptr) return {};
  return {static_cast<const fdt32_t*>(value), static_cast<size_t>(length) / sizeof(fdt32_t)};
}

uint64_t cells_to_u64(const fdt32_t* cells, uint32_t count) {
  const uint64_t first = read_be32(cells);
  return count == 2 ? first << 32 | read_be32(cells + 1) : first;
}

uint32_t root_cell_count(const void* tree, const char* name) {
  const cell_list value = property_cells(tree, fdt_path_offset(tree, "/"), name);
  return value.empty() ? 1 : read_be32(value.data());
}

bool is_supported(uint32_t cell_count) {
  return cell_count != 0 && cell_count <= MAX_CELLS;
}

uint32_t cells_per_range(range_format format) {
  return format.address_cells + format.size_cells;
}

// Nothing for a range that is empty or begins beyond 32 bits.
std::optional<memory_range> read_range(cell_list cells, range_format format) {
  const uint64_t base = cells_to_u64(cells.data(), format.address_cells);
  const uint64_t size = cells_to_u64(cells.data() + format.address_cells, format.size_cells);
  if (size == 0 || base > UINT32_MAX) return std::nullopt;
  return memory_range{static_cast<uint32_t>(base), base + size};
}

// Empty for a node that is not memory.
cell_list banks_of(const void* tree, int node) {
  const auto* type = static_cast<const char*>(fdt_getprop(tree, node, "device_type", nullptr));
  if (type == nullptr || strcmp(type, "memory") != 0) return {};

  const cell_list usable = property_cells(tree, node, "zerak,usable-memory");
  return usable.data() != nullptr ? usable : property_cells(tree, node, "reg");
}

// True if the bank confirms the guess, which ends the search.
bool consider_bank(ram_search& search, memory_range bank) {
  if (search.usable) {
    bank.base = std::max(bank.base, search.usable->base);
    if (bank.base >= std::min(bank.end, search.usable->end)) return false;
  } else if (bank.base <= search.guess && search.guess < bank.end) {
    return true;
  }
  search.lowest_start = std::min(search.lowest_start, bank.base);
  return false;
}

uint32_t search_banks(const void* tree, ram_search& search) {
  const uint32_t step = cells_per_range(search.format);
  for (int node = fdt_next_node(tree, -1, nullptr); node >= 0;
       node = fdt_next_node(tree, node, nullptr)) {
    for (cell_list rest = banks_of(tree, node); rest.size() >= step; rest = rest.subspan(step)) {
      const std::optional<memory_range> bank = read_range(rest, search.format);
      if (bank && consider_bank(search, *bank)) return search.guess;
    }
  }
  if (search.lowest_start > HIGHEST_BASE) return search.guess;
  return align_up(search.lowest_start, KERNEL_BASE_ALIGNMENT);
}

// libfdt would refuse a misaligned tree too, but with an instruction that ARMv4 does not have.
bool is_tree(const void* address) {
  return address != nullptr && is_aligned(reinterpret_cast<uintptr_t>(address), TREE_ALIGNMENT) &&
         read_be32(address) == FDT_MAGIC && is_safe_to_walk(address);
}

}  // namespace

uint32_t ram_base_from_devicetree(uint32_t guess, const void* tree) {
  if (!is_tree(tree)) return guess;

  const range_format format = {root_cell_count(tree, "#address-cells"),
                               root_cell_count(tree, "#size-cells")};
  if (!is_supported(format.address_cells) || !is_supported(format.size_cells)) return guess;

  ram_search search = {guess, format, std::nullopt, NO_START};
  const cell_list usable =
      property_cells(tree, fdt_path_offset(tree, "/chosen"), "zerak,usable-memory-range");
  if (usable.size() >= cells_per_range(format)) {
    search.usable = read_range(usable, format);
    if (!search.usable) return guess;
  }
  return search_banks(tree, search);
}

}  // namespace boot
