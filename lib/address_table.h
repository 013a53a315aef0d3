#pragma once

// Marks a symbol that compiled code reaches through `global_offset_table`. Such code must not run
// before the start-up code has added the load offset to that table.
#define VIA_ADDRESS_TABLE [[gnu::visibility("default")]]
