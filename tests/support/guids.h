// GUIDs from their text, so that the tests do not take the product's word for them.
#pragma once

#include <string>

#include "tests/support/bytes.h"

// The 16 bytes as they are stored.
bytes guid_bytes(const std::string& text);

// GUIDs of configuration tables, kept in the order of the printed text. guid_bytes() has to
// convert them before they can be compared with memory.
constexpr const char* CPU_STATE_TABLE = "ef79e4aa-3c3d-4989-b902-07a943e550d2";
constexpr const char* DISPLAY_TABLE = "e03fc20a-85dc-406e-b90e-4ab502371d95";
constexpr const char* DTB_TABLE = "b1b621d5-f19c-41a5-830b-d9152c69aae0";
constexpr const char* EVENT_LOG_TABLE = "b7799cb0-eca2-4943-9667-1fae07b747fa";
constexpr const char* INITRD_TABLE = "5568e427-68fc-4f3d-ac74-ca555231cc68";
constexpr const char* MEMORY_MAP_TABLE = "800f683f-d08b-423a-a293-965c3c6fe2b4";
constexpr const char* MEMRESERVE_TABLE = "888eb0c6-8ede-4ff5-a8f0-9aee5cb977c2";
constexpr const char* RT_PROPERTIES_TABLE = "eb66918a-7eef-402a-842e-931d21c38ae9";
constexpr const char* SEED_TABLE = "1ce1e5bc-7ceb-42f2-81e5-8aadf180f57b";
// The final events are those logged after the log was first fetched. TCG2 and confidential
// computing each have a table of their own for them.
constexpr const char* TCG2_FINAL_EVENTS_TABLE = "1e2ed096-30e2-4254-bd89-863bbef82325";
constexpr const char* CC_FINAL_EVENTS_TABLE = "dd4a4648-2de7-4665-964d-21d9ef5fb446";

// These two are not tables: they are the namespaces of UEFI variables. The first holds the
// firmware's own, such as SecureBoot, and the second those of shim.
constexpr const char* GLOBAL_VARIABLES = "8be4df61-93ca-11d2-aa0d-00e098032b8c";
constexpr const char* MOK_VARIABLES = "605dab50-e046-4300-abb6-3dd810dd8b23";
