// Stands in for the routines that the ARM build has in assembly.
#include "boot/firmware_handover.h"
#include "efi/kernel/processor_registers.h"
#include "lib/arm/stack_guard.h"
#include "tests/fake_firmware/firmware.h"

uint32_t read_cpsr() {
  return firmware().cpsr;
}

uint32_t read_sctlr() {
  return firmware().sctlr;
}

uint32_t read_hsctlr() {
  // The low five bits of CPSR are the processor mode, and HSCTLR belongs to HYP mode, 0x1a.
  firmware().require((firmware().cpsr & 0x1f) == 0x1a, "HSCTLR read outside HYP mode");
  return firmware().hsctlr;
}

uint32_t read_id_mmfr0() {
  return firmware().mmfr0;
}

void bind_stack_guard() {
  // `boot` checks this at the hand-over.
  firmware().stack_guard_bound = true;
}

void firmware_handover_entry(uint32_t kernel_address, const void* tree, uint32_t tree_bytes) {
  // The real routine does not return; throwing leaves the stub likewise, and `boot` catches it.
  throw hand_over{kernel_address, tree, tree_bytes};
}
