/*
 * Whole-file reading and writing that throws on failure, and a temporary folder that lives as long
 * as its object.
 */
#include "tests/support/files.h"

#include <cstdlib>
#include <fstream>

bytes read_file(const path& file) {
  bytes content(std::filesystem::file_size(file));
  std::ifstream stream(file, std::ios::binary);
  // A file that yields less than its size sets the stream's fail state, so a partial content is
  // never returned.
  stream.read(reinterpret_cast<char*>(content.data()), std::ssize(content));
  if (!stream) throw std::runtime_error("cannot read " + file.string());
  return content;
}

void write_file(const path& file, const bytes& content) {
  // Lets put() take names with folders in them.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(content.data()), std::ssize(content));
  // Without the flush, an error in writing the buffer would first occur in the destructor, which
  // reports nothing.
  if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

scratch_folder::scratch_folder() {
  std::string name = std::filesystem::temp_directory_path() / "zerak-XXXXXX";
  // mkdtemp() writes the chosen name over the X's, so it needs a string that can be changed.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create " + name);
  root_ = name;
}

scratch_folder::~scratch_folder() {
  // A destructor must not throw, so a failed removal is passed over.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

path scratch_folder::put(const path& name, const bytes& content) const {
  write_file(root_ / name, content);
  return root_ / name;
}
