// Runs the linked image in Unicorn, on a processor whose CP15, HYP mode and debug monitor are
// played by this rig: any Main ID can be given, and every system operation is recorded.
#pragma once

#include <unicorn/unicorn.h>

#include <map>
#include <set>
#include <string>

#include "tests/support/boot_image.h"

// CP15 registers are named "CRn,CRm,opc2", with "opc1:" in front unless that is 0.
constexpr const char* MIDR = "c0,c0,0";
constexpr const char* CTR = "c0,c0,1";
constexpr const char* MMFR0 = "c0,c1,4";
constexpr const char* MMFR1 = "c0,c1,5";
constexpr const char* SCTLR = "c1,c0,0";
constexpr const char* HSCTLR = "4:c1,c0,0";
constexpr const char* HVBAR = "4:c12,c0,0";

constexpr uint32_t USER_MODE = 0x10;
constexpr uint32_t SVC_MODE = 0x13;
constexpr uint32_t HYP_MODE = 0x1a;
constexpr unsigned SP = 13;
constexpr unsigned LR = 14;
constexpr unsigned PC = 15;

class processor_rig {
 public:
  // An ARMv7 with 64-byte cache lines, in SVC mode, with the image loaded into 4 GiB of RAM.
  processor_rig(const boot_image& image, uint32_t load_address);
  ~processor_rig();
  processor_rig(const processor_rig&) = delete;
  processor_rig& operator=(const processor_rig&) = delete;

  // Where a symbol lies in the image as it was loaded.
  [[nodiscard]] uint32_t address_of(const std::string& symbol) const;

  [[nodiscard]] uint32_t reg(unsigned number) const;
  void set_reg(unsigned number, uint32_t value);
  [[nodiscard]] uint32_t cpsr() const;
  void set_cpsr(uint32_t value);
  [[nodiscard]] bytes read(uint32_t address, size_t size) const;
  void write(uint32_t address, const bytes& content);

  // Runs from `start` until the processor arrives at `goal`. False if it halts before, in a branch
  // to itself. Throws if it crashes or runs astray.
  bool run(uint32_t start, uint32_t goal);

  // Runs a routine of the image until it returns, and gives the trace of that.
  std::string call(const std::string& routine);

  std::map<std::string, uint32_t> cp15;  // what is not here reads as 0
  std::set<std::string> read_only;       // writes to these are recorded but have no effect

  // The system operations, each followed by a space: "c7,c5,0" writes a zero, "c2,c0,0=4000" a
  // value in hexadecimal, and "c1,c0,0?" reads; reads of c0 are left out. Also "isb", "hvc",
  // "eret" and "svc(number,r0)".
  std::string trace;
  std::string output;  // what output_char was given, if the image has not moved
  std::vector<uint32_t> loads;
  std::set<uint32_t> stores;

 private:
  static void on_instruction(uc_engine* engine, uint64_t address, uint32_t size, void* self);
  static void on_access(uc_engine* engine, uc_mem_type type, uint64_t address, int size,
                        int64_t value, void* self);

  [[nodiscard]] uint32_t word_at(uint32_t address) const;
  [[nodiscard]] bool plays(uint32_t instruction) const;
  uint32_t play(uint32_t instruction, uint32_t address);
  void play_cp15(uint32_t instruction);

  const boot_image& image_;
  uint32_t load_address_;
  uint32_t output_char_;
  uc_engine* engine_ = nullptr;
  uint32_t goal_ = 0;
  uint64_t steps_ = 0;
  int dirty_lines_ = 0;

  // HYP mode runs as System mode, which has the same lr.
  bool in_hyp_ = false;
  uint32_t spsr_hyp_ = 0;
  uint32_t elr_hyp_ = 0;
};
