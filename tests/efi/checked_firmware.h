#pragma once

#include <gmock/gmock.h>

#include "tests/fake_firmware/full_firmware.h"

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// A firmware that fails the test, when it goes, on any breach of its rules, and on anything that
// the stub still holds without having handed over and without the test having asked about it.
template <typename kind = fake_firmware>
struct checked : kind {
  using kind::kind;

  ~checked() {
    EXPECT_THAT(this->faults, IsEmpty());
    if (!this->handed_over) {
      EXPECT_THAT(this->take_allocations(), IsEmpty());
    }
  }
};

inline std::string line(const std::string& text) {
  return "EFI stub: " + text + "\n";
}

inline std::string error(const std::string& text) {
  return line("ERROR: " + text);
}

inline std::string warning(const std::string& text) {
  return line("WARNING: " + text);
}

inline std::u16string wide(const std::string& text) {
  return {text.begin(), text.end()};
}
