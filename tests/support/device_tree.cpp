/*
 * Builds device trees with libfdt, spoils or stretches them for tests of the product's parser, and
 * reads properties back from finished ones. make_tree() does the building, and tree_with_ram() is
 * a short form of it. with_gaps() and damaged_copies() work on the finished bytes, since libfdt
 * would not produce such trees. Numbers in a tree are big-endian, so words pass through
 * cpu_to_fdt32() on their way in.
 */
#include "tests/support/device_tree.h"

#include <libfdt.h>

#include <stdexcept>

namespace {

// libfdt returns its errors as negative numbers, and offsets or zero otherwise.
int checked(int result) {
  if (result < 0) throw std::runtime_error(fdt_strerror(result));
  return result;
}

int find_or_add_node(bytes& tree, const std::string& node) {
  const int found = fdt_path_offset(tree.data(), node.c_str());
  if (found >= 0) return found;

  // Only the last node is created, so a parent has to be listed before its children. For "/a/b"
  // the parent is "/a/" and the name "b". The slash is kept so that the parent of "/chosen" is "/"
  // and not an empty path.
  const size_t slash = node.rfind('/');
  const int parent = checked(fdt_path_offset(tree.data(), node.substr(0, slash + 1).c_str()));
  return checked(fdt_add_subnode(tree.data(), parent, node.c_str() + slash + 1));
}

}  // namespace

bytes cells(std::initializer_list<uint32_t> values) {
  bytes result;
  for (const uint32_t value : values) result = join({result, le(cpu_to_fdt32(value))});
  return result;
}

bytes text_value(std::string_view text) {
  return join({bytes_of(text), {0}});
}

bytes make_tree(const std::vector<tree_property>& properties, int reservations) {
  // libfdt edits the tree in place and cannot enlarge the vector, so there must be room from the
  // start: 256 bytes beside each value for its name and node. The excess is cut off at the end.
  size_t room = 1024;
  for (const tree_property& property : properties) room += 256 + property.value.size();
  bytes tree(room);
  checked(fdt_create_empty_tree(tree.data(), static_cast<int>(room)));

  for (int i = 0; i < reservations; ++i) checked(fdt_add_mem_rsv(tree.data(), 0x1000, 0x1000));
  for (const auto& [node, name, value] : properties) {
    // The node is looked up again for every property because insertions move the offsets. If a
    // property is listed twice, the later value stays.
    checked(fdt_setprop(tree.data(), find_or_add_node(tree, node), name.c_str(), value.data(),
                        static_cast<int>(value.size())));
  }
  // Moves the blocks together and lowers the total size to what is used, which the slice then
  // relies on.
  checked(fdt_pack(tree.data()));
  return slice(tree, 0, fdt_totalsize(tree.data()));
}

bytes tree_with_ram(uint32_t base, uint32_t size) {
  // With a usable range, the image's guess counts for nothing even if it lies in the bank.
  return make_tree({{"/chosen", "zerak,usable-memory-range", cells({base, size})},
                    {"/memory", "device_type", text_value("memory")},
                    {"/memory", "reg", cells({base, size})}});
}

bytes with_gaps(const bytes& tree, uint32_t before_reservations, uint32_t before_structure) {
  const uint32_t reservations = fdt_off_mem_rsvmap(tree.data());
  const uint32_t structure = fdt_off_dt_struct(tree.data());
  const uint32_t both = before_reservations + before_structure;

  bytes wider = tree;
  // The later gap goes in first, so that the offset of the reservations still holds for the next
  // line. With the blocks at 40 and 56 and gaps of 8 and 16, they end up at 48 and 56 + 24 = 80.
  wider.insert(wider.begin() + structure, before_structure, 0);
  wider.insert(wider.begin() + reservations, before_reservations, 0);
  fdt_set_off_mem_rsvmap(wider.data(), reservations + before_reservations);
  fdt_set_off_dt_struct(wider.data(), structure + both);
  fdt_set_off_dt_strings(wider.data(), fdt_off_dt_strings(tree.data()) + both);
  fdt_set_totalsize(wider.data(), fdt_totalsize(tree.data()) + both);
  return wider;
}

std::vector<bytes> damaged_copies(const bytes& tree) {
  // A multiple of 8 that lies in the tree but leaves little behind it: 288 for a tree of 300
  // bytes.
  const auto near_the_end = static_cast<uint32_t>(tree.size() - 8) & ~7U;
  std::vector<bytes> copies;
  // Each word yields eleven copies, so a tree of 200 bytes gives 48 * 11 = 528. The small values
  // include the tokens of the structure block: 1, 2, 3 and 9.
  for (size_t at = 8; at + 4 <= tree.size(); at += 4) {
    for (const uint32_t word :
         {0U, 1U, 2U, 3U, 9U, 16U, near_the_end, 0x7ffffff4U, 0xfffffff0, 0xfffffff4, 0xffffffff}) {
      copies.push_back(with_word(tree, at, cpu_to_fdt32(word)));
    }
  }
  return copies;
}

std::optional<bytes> property_of(const bytes& tree, const char* node, const char* name) {
  // A malformed tree throws here, so it cannot pass for one that merely lacks the property.
  checked(fdt_check_full(tree.data(), tree.size()));
  int length = 0;
  // If the node is missing, its negative offset makes fdt_getprop() return null too. An empty
  // property is not null and comes back as empty bytes.
  const void* value = fdt_getprop(tree.data(), fdt_path_offset(tree.data(), node), name, &length);
  if (value == nullptr) return std::nullopt;
  return bytes_at(value, static_cast<size_t>(length));
}

uint64_t number_of(const bytes& tree, const char* node, const char* name) {
  const bytes value = property_of(tree, node, name).value();
  uint64_t number = 0;
  // The first byte ends up highest: 40 00 00 00 gives 0x40000000.
  for (const uint8_t byte : value) number = number << 8 | byte;
  return number;
}
