// Builds and reads flattened device trees.
#pragma once

#include <optional>
#include <string>

#include "tests/support/bytes.h"

struct tree_property {
  std::string node;  // a path, whose last node is created if need be
  std::string name;
  bytes value;
};

bytes cells(std::initializer_list<uint32_t> values);
bytes text_value(std::string_view text);  // with its terminator

bytes make_tree(const std::vector<tree_property>& properties, int reservations = 0);

// A tree that describes nothing but one bank of RAM.
bytes tree_with_ram(uint32_t base, uint32_t size);

// The same tree with a gap before its reservation map, and one before its structure block.
bytes with_gaps(const bytes& tree, uint32_t before_reservations, uint32_t before_structure);

// The tree with each of its words in turn replaced by each of a few nasty values. Its magic and its
// total size are spared, since only they tell where it ends.
std::vector<bytes> damaged_copies(const bytes& tree);

std::optional<bytes> property_of(const bytes& tree, const char* node, const char* name);

// A big-endian property of one or two cells. Throws if there is none.
uint64_t number_of(const bytes& tree, const char* node, const char* name);
