/*
 * Turns the text of a GUID into its stored bytes, in which the first three fields are reversed:
 * 00112233-4455-6677 begins 33 22 11 00 55 44 77 66.
 */
#include "tests/support/guids.h"

#include <algorithm>

bytes guid_bytes(const std::string& text) {
  std::string digits = text;
  std::erase(digits, '-');
  bytes stored;
  for (size_t i = 0; i < digits.size(); i += 2) {
    stored.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  // The first three fields are little-endian.
  std::reverse(stored.begin(), stored.begin() + 4);
  std::swap(stored.at(4), stored.at(5));
  std::swap(stored.at(6), stored.at(7));
  return stored;
}
