#include "efi/files/names.h"

#include <string.h>

namespace efi {
namespace {

bool skip_past_option(utf16_span& rest, utf16_span option) {
  for (; rest.size() > option.size(); take_unit(rest)) {
    if (memcmp(rest.data(), option.data(), option.size_bytes()) == 0) {
      rest = rest.subspan(option.size());
      return true;
    }
  }
  return false;
}

}  // namespace

bool take_file_name(utf16_span& rest, utf16_span option, file_name& name) {
  if (!skip_past_option(rest, option)) return false;
  while (!rest.empty() && (rest.front() == u'\\' || rest.front() == u'/')) take_unit(rest);

  uint32_t length = 0;
  while (!rest.empty() && length < FILE_NAME_MAX_UNITS) {
    const char16_t unit = take_unit(rest);
    if (unit == u'\0' || unit == u' ' || unit == u'\n') break;
    name[length++] = unit;
  }
  name[length] = u'\0';
  return true;
}

}  // namespace efi
