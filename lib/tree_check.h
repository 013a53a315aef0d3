// What libfdt takes for granted in a tree.
#pragma once

#include <libfdt.h>

#include "lib/alignment.h"
#include "lib/byte_order.h"

// libfdt takes a property's length for a signed number, so a huge one leads it backwards, into an
// endless loop or out of the tree.
inline bool has_no_negative_lengths(const void* tree) {
  int next = 0;
  for (uint32_t tag = FDT_NOP; tag != FDT_END;) {  // an error is an FDT_END too
    const int offset = next;
    tag = fdt_next_tag(tree, offset, &next);
    if (tag != FDT_PROP) continue;

    const auto* property = static_cast<const struct fdt_property*>(
        fdt_offset_ptr(tree, offset, sizeof(struct fdt_property)));
    if (property == nullptr || read_be32(&property->len) > INT32_MAX) return false;
  }
  return true;
}

// Must hold before any walk over a tree from outside. libfdt reads tags with word loads, and an
// unaligned one is a data abort while the MMU is off.
inline bool is_safe_to_walk(const void* tree) {
  return is_aligned(fdt_off_dt_struct(tree), FDT_TAGSIZE) && has_no_negative_lengths(tree);
}
