/*
 * Runs routines of a boot image in the Unicorn emulator and plays the system instructions itself,
 * so that tests can see and steer them. run() lets Unicorn execute until on_instruction() stops it
 * before an instruction that plays() claims; play() then carries that out and names the next
 * address. HYP mode exists only in the rig's own fields, while Unicorn stays in System mode. What
 * happens is gathered in `trace`, `loads`, `stores` and `output`.
 */
#include "tests/support/processor_rig.h"

#include <sstream>

namespace {

constexpr uint32_t MODE_MASK = 0x1f;
constexpr uint32_t SYSTEM_MODE = 0x1f;
constexpr uint32_t ALL_INTERRUPTS_MASKED = 0x1c0;
constexpr uint32_t Z_FLAG = 1 << 30;
// No code is there. call() puts it into LR, and run() stops when the routine returns to it.
constexpr uint32_t RETURN_ADDRESS = 0xdead0000;
// Bounds the instructions that Unicorn executes in one run(), so a lost routine ends in an
// exception.
constexpr uint64_t MOST_STEPS = 20'000'000;

constexpr uint32_t BRANCH_TO_ITSELF = 0xeafffffe;
constexpr uint32_t ISB = 0xf57ff06f;
constexpr uint32_t HVC_0 = 0xe1400070;
constexpr uint32_t ERET = 0xe160006e;

// An instruction fits if its bits under the mask equal the value; operands are left out of the
// mask. 0xe10f3000, which reads the CPSR into r3, fits READ_CPSR because bits 12 to 15 are free.
struct encoding {
  uint32_t mask;
  uint32_t value;

  [[nodiscard]] bool fits(uint32_t instruction) const {
    return (instruction & mask) == value;
  }
};
// The mask leaves out the condition in the top four bits, so conditional accesses fit too and
// condition_holds() has to decide about them.
constexpr encoding CP15_ACCESS = {0x0f000f10, 0x0e000f10};
constexpr encoding SVC = {0xff000000, 0xef000000};
constexpr encoding READ_CPSR = {0xffff0fff, 0xe10f0000};
constexpr encoding READ_SPSR = {0xffff0fff, 0xe14f0000};
constexpr encoding WRITE_SPSR = {0xfffffff0, 0xe16ff000};
constexpr encoding WRITE_ELR_HYP = {0xfffffff0, 0xe12ef300};

uint32_t field(uint32_t instruction, unsigned shift, uint32_t mask = 0xf) {
  return (instruction >> shift) & mask;
}

void check(uc_err error) {
  if (error != UC_ERR_OK) throw std::runtime_error(uc_strerror(error));
}

// Unicorn numbers r0 to r12 in sequence, but SP, LR and PC elsewhere.
int register_id(unsigned number) {
  switch (number) {
    case SP: return UC_ARM_REG_SP;
    case LR: return UC_ARM_REG_LR;
    case PC: return UC_ARM_REG_PC;
    default: return UC_ARM_REG_R0 + static_cast<int>(number);
  }
}

// Knows equal, not equal and always. Another condition throws, so that it is not silently
// misjudged.
bool condition_holds(uint32_t instruction, uint32_t cpsr) {
  switch (field(instruction, 28)) {
    case 0x0: return (cpsr & Z_FLAG) != 0;
    case 0x1: return (cpsr & Z_FLAG) == 0;
    case 0xe: return true;
    default: throw std::runtime_error("a condition that the rig does not know");
  }
}

// Names a register by its operands and leaves out an opc1 of zero: 0xee110f10 gives "c1,c0,0". The
// same names are the keys of `cp15` and appear in the trace.
std::string cp15_name(uint32_t instruction) {
  std::ostringstream name;
  if (const uint32_t opc1 = field(instruction, 21, 7); opc1 != 0) name << opc1 << ':';
  name << 'c' << field(instruction, 16) << ",c" << field(instruction, 0) << ','
       << field(instruction, 5, 7);
  return name.str();
}

}  // namespace

// The identification registers and SCTLR need values before any code runs. address_of() reads
// `image_` and `load_address_`, so both must be initialized before `output_char_`.
processor_rig::processor_rig(const boot_image& image, uint32_t load_address)
    : cp15{{MIDR, 0x410fc075}, {CTR, 0x84448003}, {MMFR0, 5}, {SCTLR, 0x20}},
      image_(image),
      load_address_(load_address),
      output_char_(address_of("output_char")) {
  check(uc_open(UC_ARCH_ARM, UC_MODE_ARM, &engine_));
  // All 4 GiB are mapped, so a stray access does not fault but shows up in `loads` or `stores`.
  check(uc_mem_map(engine_, 0, size_t{1} << 32, UC_PROT_ALL));
  uc_hook hook = 0;
  // A range that begins at 1 and ends at 0 tells Unicorn to call the hook for every address.
  check(uc_hook_add(engine_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_instruction), this, 1,
                    0));
  check(uc_hook_add(engine_, &hook, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE,
                    reinterpret_cast<void*>(on_access), this, 1, 0));
  set_cpsr(SVC_MODE);

  // What lies behind the file is not zero on a real board either.
  write(load_address, join({image.file, bytes(0x2000, 0xa5)}));
}

processor_rig::~processor_rig() {
  uc_close(engine_);
}

uint32_t processor_rig::address_of(const std::string& symbol) const {
  return load_address_ + image_.offset(symbol);
}

uint32_t processor_rig::reg(unsigned number) const {
  uint32_t value = 0;
  check(uc_reg_read(engine_, register_id(number), &value));
  return value;
}

void processor_rig::set_reg(unsigned number, uint32_t value) {
  check(uc_reg_write(engine_, register_id(number), &value));
}

uint32_t processor_rig::cpsr() const {
  uint32_t value = 0;
  check(uc_reg_read(engine_, UC_ARM_REG_CPSR, &value));
  // Undoes the disguise of set_cpsr(): code in HYP mode must not see the System mode that Unicorn
  // is in.
  return in_hyp_ ? (value & ~MODE_MASK) | HYP_MODE : value;
}

void processor_rig::set_cpsr(uint32_t value) {
  in_hyp_ = (value & MODE_MASK) == HYP_MODE;
  // 0x1a | 0x1f is 0x1f, so 0x1da reaches Unicorn as 0x1df, with its flags and interrupt masks
  // unchanged.
  if (in_hyp_) value |= SYSTEM_MODE;
  check(uc_reg_write(engine_, UC_ARM_REG_CPSR, &value));
}

bytes processor_rig::read(uint32_t address, size_t size) const {
  bytes content(size);
  check(uc_mem_read(engine_, address, content.data(), size));
  return content;
}

void processor_rig::write(uint32_t address, const bytes& content) {
  check(uc_mem_write(engine_, address, content.data(), content.size()));
}

uint32_t processor_rig::word_at(uint32_t address) const {
  uint32_t word = 0;
  uc_mem_read(engine_, address, &word, sizeof word);
  return word;
}

// True when the goal is reached, false when the code halts in a branch to itself. Neither the goal
// nor that branch is executed.
bool processor_rig::run(uint32_t start, uint32_t goal) {
  goal_ = goal;
  steps_ = 0;
  set_reg(PC, start);
  while (reg(PC) != goal) {
    const uint32_t address = reg(PC);
    const uint32_t instruction = word_at(address);
    if (instruction == BRANCH_TO_ITSELF) return false;
    // The hook only stops Unicorn when the steps run out; the exception is thrown here, outside
    // Unicorn's callback.
    if (steps_ > MOST_STEPS) throw std::runtime_error("astray at " + hex(address));

    if (plays(instruction)) {
      set_reg(PC, play(instruction, address));
    } else {
      // The end address is a mere formality, since the hook does the stopping. The checks above
      // make sure that the first instruction is not one to stop at, or the loop would make no
      // progress.
      check(uc_emu_start(engine_, address, UINT32_MAX, 0, 0));
    }
  }
  return true;
}

// Clears the records of the previous call, but not `output`, `cp15` or the other registers, so a
// test can prepare these and call several routines in a row.
std::string processor_rig::call(const std::string& routine) {
  trace.clear();
  loads.clear();
  stores.clear();
  set_reg(LR, RETURN_ADDRESS);
  if (!run(address_of(routine), RETURN_ADDRESS)) throw std::runtime_error(routine + " halted");
  return trace;
}

// Hands control back to run() before every instruction that Unicorn is not to execute.
void processor_rig::on_instruction(uc_engine* engine, uint64_t address, uint32_t, void* self) {
  auto& rig = *static_cast<processor_rig*>(self);
  const uint32_t instruction = rig.word_at(static_cast<uint32_t>(address));
  // The count comes last in the chain, so instructions that the rig plays do not add to it.
  if (address == rig.goal_ || instruction == BRANCH_TO_ITSELF || rig.plays(instruction) ||
      ++rig.steps_ > MOST_STEPS) {
    uc_emu_stop(engine);
  } else if (address == rig.output_char_) {
    // At the entry of the routine r0 still holds the character. The routine itself then runs as
    // usual.
    rig.output += static_cast<char>(rig.reg(0));
  }
}

void processor_rig::on_access(uc_engine*, uc_mem_type type, uint64_t address, int, int64_t,
                              void* self) {
  auto& rig = *static_cast<processor_rig*>(self);
  if (type == UC_MEM_WRITE) {
    // `stores` takes addresses by insertion, while `loads` keeps the order of the reads and their
    // repetitions.
    rig.stores.insert(static_cast<uint32_t>(address));
  } else {
    rig.loads.push_back(static_cast<uint32_t>(address));
  }
}

bool processor_rig::plays(uint32_t instruction) const {
  // Outside HYP mode Unicorn's own status registers are right and it may execute these. In HYP
  // mode it would show System mode, which has no SPSR.
  const bool hyp_only = READ_CPSR.fits(instruction) || READ_SPSR.fits(instruction) ||
                        WRITE_SPSR.fits(instruction) || WRITE_ELR_HYP.fits(instruction) ||
                        instruction == ERET;
  return CP15_ACCESS.fits(instruction) || SVC.fits(instruction) || instruction == ISB ||
         instruction == HVC_0 || (in_hyp_ && hyp_only);
}

// Returns the address of the next instruction.
uint32_t processor_rig::play(uint32_t instruction, uint32_t address) {
  if (instruction == HVC_0) {
    trace += "hvc ";
    // A call from HYP mode itself enters the vector table at 0x08, one from another mode at 0x14.
    // With HVBAR at 0x8020 the latter goes to 0x8034. This and the saved status must be taken
    // before set_cpsr() changes the mode.
    const uint32_t vector = (cp15[HVBAR] & ~31U) + (in_hyp_ ? 0x08 : 0x14);
    spsr_hyp_ = cpsr();
    elr_hyp_ = address + 4;
    set_cpsr(HYP_MODE | ALL_INTERRUPTS_MASKED);
    return vector;
  }
  if (instruction == ERET) {
    trace += "eret ";
    // The saved status may hold any mode, so this also decides whether the rig stays in HYP mode.
    set_cpsr(spsr_hyp_);
    return elr_hyp_;
  }
  if (SVC.fits(instruction)) {
    // What the mask leaves over is the 24-bit number of the call: svc 0x123456 with r0 = 0x18 is
    // traced as "svc(123456,18)". No vector is taken; the code goes on behind it in SVC mode with
    // the other status bits kept.
    trace += "svc(" + hex(instruction & ~SVC.mask) + "," + hex(reg(0)) + ") ";
    set_cpsr((cpsr() & ~MODE_MASK) | SVC_MODE);
  }
  if (instruction == ISB) trace += "isb ";
  if (READ_CPSR.fits(instruction)) set_reg(field(instruction, 12), cpsr());
  if (READ_SPSR.fits(instruction)) set_reg(field(instruction, 12), spsr_hyp_);
  if (WRITE_SPSR.fits(instruction)) spsr_hyp_ = reg(field(instruction, 0));
  if (WRITE_ELR_HYP.fits(instruction)) elr_hyp_ = reg(field(instruction, 0));
  // An access whose condition fails leaves no trace and has no effect.
  if (CP15_ACCESS.fits(instruction) && condition_holds(instruction, cpsr())) play_cp15(instruction);
  return address + 4;
}

void processor_rig::play_cp15(uint32_t instruction) {
  const std::string name = cp15_name(instruction);
  const unsigned operand = field(instruction, 12);
  const bool is_write = field(instruction, 20, 1) == 0;
  // An opc1 of 4 belongs to the HYP registers, which other modes may not touch.
  if (name.starts_with("4:") && !in_hyp_) throw std::runtime_error(name + " outside HYP mode");

  if (is_write) {
    // A zero is traced by the name alone: writing 0x20 to SCTLR gives "c1,c0,0=20", writing 0
    // gives "c1,c0,0".
    trace += name + (reg(operand) != 0 ? "=" + hex(reg(operand)) : "") + " ";
    // The write has been traced by now, but a read-only register keeps its value.
    if (!read_only.contains(name)) cp15[name] = reg(operand);
    return;
  }
  // Reads of the identification registers are left out of the trace.
  if (!name.starts_with("c0,")) trace += name + "? ";
  if (operand == PC) {  // test and clean: the cache is clean after every third
    // Two reads out of three clear Z, so a loop that repeats while "not equal" comes to its end.
    // The count is not reset between calls.
    set_cpsr(++dirty_lines_ % 3 == 0 ? cpsr() | Z_FLAG : cpsr() & ~Z_FLAG);
  } else {
    // A register that was neither preset nor written reads as 0.
    set_reg(operand, cp15[name]);
  }
}
