#pragma once

#include <filesystem>

#include "tests/support/bytes.h"

using path = std::filesystem::path;

// Both throw when they fail.
bytes read_file(const path& file);
void write_file(const path& file, const bytes& content);

// A new folder that goes away with all that is in it.
class scratch_folder {
 public:
  scratch_folder();
  ~scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  path operator/(const path& name) const {
    return root_ / name;
  }

  // Writes a file into the folder and returns its path.
  [[nodiscard]] path put(const path& name, const bytes& content) const;

 private:
  path root_;
};
