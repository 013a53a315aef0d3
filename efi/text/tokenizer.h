// Cuts a command line into parameters, and their values into items.
#pragma once

namespace efi {

// Cuts the parameter at `position` in place into its name and, behind an equals sign, its value,
// which is otherwise null. Double quotes protect white space, and are dropped around the value or
// the whole parameter. Returns the position of the next parameter.
char* split_next_param(char* position, const char*& name, const char*& value);

// A list is items with commas between them.
inline bool at_item_end(const char* text) {
  return *text == ',' || *text == '\0';
}

// The start of the item behind the one at `item`, or the list's end.
const char* next_item(const char* item);

bool option_list_contains(const char* list, const char* word);

}  // namespace efi
