/*
 * Runs QEMU with a file as the board's RAM and takes the kernel's report from what QEMU prints.
 * The constructor, add_options() and start_at() gather the command line, write() fills the RAM,
 * and run() then blocks until QEMU ends. Only after that do console(), report() and kernel_ran()
 * have anything to tell.
 */
#include "tests/support/machine.h"

#include <fstream>

#include "tests/support/process.h"

namespace {

constexpr const char* REPORT_MARK = "Test kernel:";

uint64_t reported_value(const std::string& console, const std::string& name) {
  const std::string label = " " + name + "=";
  // The search starts at the kernel's mark, so similar text from a boot loader is not taken for
  // the report. Without a mark the inner find gives npos, and the outer one then fails as well.
  const size_t position = console.find(label, console.find(REPORT_MARK));
  if (position == std::string::npos) throw std::runtime_error("no kernel ran:\n" + console);
  return std::stoull(console.substr(position + label.size()), nullptr, 16);
}

}  // namespace

machine::machine(const std::string& board, const std::string& cpu, uint32_t ram_bytes)
    : ram_base_(board == "none" ? 0 : VIRT_RAM), ram_bytes_(ram_bytes) {
  std::filesystem::resize_file(folder.put("ram", {}), ram_bytes);
  // QEMU gets whole MiB, so `ram_bytes` should be a multiple of MIB to match the file.
  const std::string size = std::to_string(ram_bytes / MIB) + "M";
  add_options("-M " + board + ",memory-backend=ram -cpu " + cpu + " -m " + size);
  // share=on carries the guest's writes into the file, where read() finds them.
  add_options("-object memory-backend-file,id=ram,share=on,size=" + size +
              ",mem-path=" + shell_word(folder / "ram"));
  // -no-reboot turns a reset into an exit, so that a rebooting board does not keep run() waiting.
  add_options("-nodefaults -display none -semihosting -no-reboot");
}

void machine::add_options(const std::string& options) {
  options_ += " " + options;
}

void machine::write(uint32_t address, const bytes& content) {
  // Opened for reading as well, because opening for output alone would empty the file.
  std::fstream ram(folder / "ram", std::ios::in | std::ios::out | std::ios::binary);
  ram.seekp(address - ram_base_);
  ram.write(reinterpret_cast<const char*>(content.data()), std::ssize(content));
  if (!ram.flush()) throw std::runtime_error("cannot write the RAM");
}

bytes machine::read(uint32_t address, size_t size) const {
  bytes content(size);
  std::ifstream ram(folder / "ram", std::ios::binary);
  ram.seekg(address - ram_base_);
  ram.read(reinterpret_cast<char*>(content.data()), std::ssize(content));
  if (!ram) throw std::runtime_error("no RAM at " + std::to_string(address));
  return content;
}

void machine::start_at(uint32_t entry, uint32_t r0, uint32_t r1, uint32_t r2) {
  // The last 256 bytes of RAM, which the test's own content must leave alone: 0x5fffff00 for 512
  // MiB at VIRT_RAM.
  const uint32_t loader = ram_base_ + ram_bytes_ - 0x100;
  // In ARM state pc reads as the instruction's address plus 8, so r0 points just behind the two
  // instructions, to the four words that ldm loads. The last goes to pc and is the jump to
  // `entry`.
  write(loader, words({0xe28f0000,  // add r0, pc, #0
                       0xe8908007,  // ldm r0, {r0, r1, r2, pc}
                       r0, r1, r2, entry}));
  add_options("-device loader,cpu-num=0,addr=" + std::to_string(loader));
}

void machine::run() {
  // After 200 seconds timeout ends QEMU with a failure status, which makes output_of() throw.
  console_ = output_of("timeout 200 qemu-system-arm" + options_);
}

bool machine::kernel_ran() const {
  return console_.find(REPORT_MARK) != std::string::npos;
}

kernel_report machine::report() const {
  const auto word = [&](const char* name) {
    return static_cast<uint32_t>(reported_value(console_, name));
  };
  return {word("address"),
          word("r0"),
          word("r1"),
          word("r2"),
          word("cpsr"),
          word("sctlr"),
          reported_value(console_, "ticks")};
}
