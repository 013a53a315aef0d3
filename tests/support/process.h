// Runs the tools that the tests depend on.
#pragma once

#include <string>

#include "tests/support/files.h"

struct command_result {
  int status;
  std::string output;  // standard output and standard error
};

// Runs a shell command without input.
command_result run_command(const std::string& command);

// The same for a command that must succeed: returns its output, or throws.
std::string output_of(const std::string& command);

// The path as one word of a shell command.
std::string shell_word(const path& file);
