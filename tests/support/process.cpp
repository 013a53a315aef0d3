/*
 * Runs shell commands and collects their output. output_of() is run_command() with a failure
 * turned into an exception, and shell_word() quotes paths for both.
 */
#include "tests/support/process.h"

#include <sys/wait.h>

#include <cstdio>

command_result run_command(const std::string& command) {
  // The braces make the redirections hold for the whole command, even for a pipeline or a list.
  FILE* pipe = popen(("{ " + command + "; } </dev/null 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot start " + command);

  std::string output;
  char buffer[4096];
  while (const size_t count = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  const int status = pclose(pipe);
  // A shell ended by a signal has no exit status; -1 makes it count as a failure.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string output_of(const std::string& command) {
  const command_result result = run_command(command);
  if (result.status != 0) throw std::runtime_error(command + " failed:\n" + result.output);
  return result.output;
}

std::string shell_word(const path& file) {
  std::string word = "'";
  for (const char character : file.string()) {
    // A quote cannot stand inside single quotes, so they are closed, an escaped quote is added,
    // and they are opened again: it's becomes 'it'\''s'.
    word += character == '\'' ? std::string("'\\''") : std::string(1, character);
  }
  return word + "'";
}
