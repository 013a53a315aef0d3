#include "efi/kernel/tree.h"

#include <libfdt.h>
#include <string.h>

#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "lib/alignment.h"
#include "lib/byte_order.h"
#include "lib/tree_check.h"

namespace efi {
namespace {

constexpr int ROOT_NODE = 0;
constexpr uint32_t EMPTY_TREE_CELLS = 2;

struct memory_map_properties {
  uint64_t start;
  uint32_t size;
  uint32_t descriptor_size;
  uint32_t descriptor_version;
};
constexpr memory_map_properties PLACEHOLDERS = {UINT64_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};

// fdt_setprop or fdt_setprop_inplace.
using property_writer = int (*)(void* tree, int node, const char* name, const void* value,
                                int size);

// Writes a big-endian number of one or two cells.
bool write_number(property_writer write, void* tree, int node, const char* name, uint64_t value,
                  uint32_t cells) {
  const fdt32_t halves[] = {cpu_to_fdt32(static_cast<uint32_t>(value >> 32)),
                            cpu_to_fdt32(static_cast<uint32_t>(value))};
  const fdt32_t* first = cells == 2 ? &halves[0] : &halves[1];  // one cell is the low half alone
  return write(tree, node, name, first, static_cast<int>(cells * sizeof(fdt32_t))) == 0;
}

bool write_memory_map(property_writer write, void* tree, int chosen,
                      const memory_map_properties& map) {
  return write_number(write, tree, chosen, "zerak,uefi-mmap-start", map.start, 2) &&
         write_number(write, tree, chosen, "zerak,uefi-mmap-size", map.size, 1) &&
         write_number(write, tree, chosen, "zerak,uefi-mmap-desc-size", map.descriptor_size, 1) &&
         write_number(write, tree, chosen, "zerak,uefi-mmap-desc-ver", map.descriptor_version, 1);
}

// libfdt reads the map with 64-bit loads, and fdt_open_into would take the error for an
// unterminated one as its size.
bool has_sound_reservations(const void* tree) {
  return is_aligned(fdt_off_mem_rsvmap(tree), sizeof(fdt64_t)) && fdt_num_mem_rsv(tree) >= 0;
}

bool copy_source(void* tree, const void* source, uint32_t source_bytes) {
  if (fdt_check_header(source) != 0) {
    log_message(LOG_ERROR "ERROR: Device Tree header not valid!\n");
    return false;
  }
  if (source_bytes < tree_bytes(source)) {
    log_message(LOG_ERROR "ERROR: Truncated device tree! foo!\n");
    return false;
  }
  return has_sound_reservations(source) && is_safe_to_walk(source) &&
         fdt_open_into(source, tree, DEVICE_TREE_BUFFER_BYTES) == 0;
}

bool create_empty(void* tree) {
  if (fdt_create_empty_tree(tree, DEVICE_TREE_BUFFER_BYTES) != 0) return false;

  const int root = fdt_path_offset(tree, "/");
  write_number(fdt_setprop, tree, root, "#address-cells", EMPTY_TREE_CELLS, 1);
  write_number(fdt_setprop, tree, root, "#size-cells", EMPTY_TREE_CELLS, 1);
  return true;
}

bool fill_chosen_node(void* tree, const char* command_line) {
  int chosen = fdt_subnode_offset(tree, ROOT_NODE, "chosen");
  if (chosen < 0) chosen = fdt_add_subnode(tree, ROOT_NODE, "chosen");
  if (chosen < 0) return false;

  // Without a command line, one that the source has stays.
  if (command_line != nullptr && *command_line != '\0') {
    const auto size = static_cast<int>(strlen(command_line) + 1);
    if (fdt_setprop(tree, chosen, "bootargs", command_line, size) != 0) return false;
  }
  return write_number(fdt_setprop, tree, chosen, "zerak,uefi-system-table",
                      address_of(firmware_system_table), 2) &&
         write_memory_map(fdt_setprop, tree, chosen, PLACEHOLDERS);
}

}  // namespace

uint32_t tree_bytes(const void* tree) {
  return read_be32(static_cast<const uint8_t*>(tree) + offsetof(fdt_header, totalsize));
}

bool build_kernel_tree(void* tree, const void* source, uint32_t source_bytes,
                       const char* command_line) {
  const bool opened =
      source_bytes != 0 ? copy_source(tree, source, source_bytes) : create_empty(tree);
  if (!opened) return false;

  for (int entries = fdt_num_mem_rsv(tree); entries > 0; --entries) {
    fdt_del_mem_rsv(tree, entries - 1);
  }
  if (!fill_chosen_node(tree, command_line)) return false;

  fdt_pack(tree);
  return true;
}

bool describe_memory_map(void* tree, const memory_map_record& map) {
  const int chosen = fdt_path_offset(tree, "/chosen");
  return chosen >= 0 && write_memory_map(fdt_setprop_inplace, tree, chosen,
                                         {address_of(&map + 1), map.map_bytes, map.descriptor_bytes,
                                          map.descriptor_version});
}

}  // namespace efi
