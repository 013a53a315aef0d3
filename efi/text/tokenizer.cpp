#include "efi/text/tokenizer.h"

#include "efi/text/characters.h"

namespace efi {

char* split_next_param(char* position, const char*& name, const char*& value) {
  const bool began_quoted = *position == '"';
  char* const start = began_quoted ? position + 1 : position;

  char* equals = nullptr;
  char* stop = start;
  for (bool quoted = began_quoted; *stop != '\0'; ++stop) {
    if (!quoted && is_of_class(*stop, WHITE_SPACE)) break;
    if (*stop == '=' && equals == nullptr && stop != start) equals = stop;
    if (*stop == '"') quoted = !quoted;
  }

  name = start;
  value = nullptr;
  bool value_quoted = false;
  if (equals != nullptr) {
    *equals = '\0';
    value = equals + 1;
    value_quoted = skip_prefix(value, '"');
  }
  if ((began_quoted || value_quoted) && stop != start && stop[-1] == '"') stop[-1] = '\0';

  if (*stop != '\0') *stop++ = '\0';
  return skip_whitespace(stop);
}

const char* next_item(const char* item) {
  while (!at_item_end(item)) ++item;
  return *item == ',' ? item + 1 : item;
}

bool option_list_contains(const char* list, const char* word) {
  for (; *list != '\0'; list = next_item(list)) {
    const char* rest = list;
    if (skip_prefix(rest, word) && at_item_end(rest)) return true;
  }
  return false;
}

}  // namespace efi
