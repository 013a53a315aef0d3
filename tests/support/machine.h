// A board in QEMU. Its RAM is a file, so a test can fill it before the run and read it afterwards.
#pragma once

#include <string>

#include "tests/support/files.h"

constexpr uint32_t MIB = 0x100000;
constexpr uint32_t VIRT_RAM = 0x40000000;  // QEMU puts a tree of its own into the first MiB

// What the test kernel has printed.
struct kernel_report {
  uint32_t address;
  uint32_t r0;
  uint32_t r1;
  uint32_t r2;
  uint32_t cpsr;
  uint32_t sctlr;  // HSCTLR in HYP mode
  uint64_t ticks;
};

class machine {
 public:
  // `board` is what follows -M. The board "none" has its RAM at 0, the others at VIRT_RAM.
  machine(const std::string& board, const std::string& cpu, uint32_t ram_bytes = 512 * MIB);

  void add_options(const std::string& options);
  void write(uint32_t address, const bytes& content);

  // Plays the boot loader: the run begins at `entry`, with these registers.
  void start_at(uint32_t entry, uint32_t r0, uint32_t r1, uint32_t r2);

  // Runs until the board powers off. Throws if it does not.
  void run();

  [[nodiscard]] const std::string& console() const {
    return console_;
  }
  [[nodiscard]] bool kernel_ran() const;
  [[nodiscard]] kernel_report report() const;  // throws unless the kernel ran
  [[nodiscard]] bytes read(uint32_t address, size_t size) const;

  // For disks and the like.
  const scratch_folder folder;

 private:
  uint32_t ram_base_;
  uint32_t ram_bytes_;
  std::string options_;
  std::string console_;
};
