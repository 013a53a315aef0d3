// Reads of the processor's registers, from processor_registers.S.
#pragma once

#include <cstdint>

extern "C" {
uint32_t read_cpsr();
uint32_t read_sctlr();
uint32_t read_hsctlr();  // only in HYP mode
uint32_t read_id_mmfr0();
}
