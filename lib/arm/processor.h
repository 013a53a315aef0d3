// Bits of the processor's status and control registers, for assembly and C++.
#pragma once

// CPSR and SPSR
#define CPU_MODE_MASK 0x1f
#define CPU_MODE_PRIVILEGED 0x03  // both bits are clear in user mode only
#define CPU_MODE_SVC 0x13
#define CPU_MODE_HYP 0x1a
#define PSR_F (1 << 6)  // FIQ masked
#define PSR_I (1 << 7)  // IRQ masked
#define PSR_A (1 << 8)  // asynchronous aborts masked

// SCTLR and HSCTLR. Some bits have changed their meaning over the architecture's versions.
#define SCTLR_M (1 << 0)        // MMU or protection unit
#define SCTLR_A (1 << 1)        // alignment faults
#define SCTLR_C (1 << 2)        // data cache
#define SCTLR_W (1 << 3)        // write buffer
#define SCTLR_P (1 << 4)        // 32-bit exception handlers
#define SCTLR_D (1 << 5)        // 32-bit data addresses, up to ARMv6
#define SCTLR_CP15BEN (1 << 5)  // CP15 barrier operations, from ARMv7
#define SCTLR_ITD (1 << 7)      // IT instruction restricted
#define SCTLR_SED (1 << 8)      // SETEND instruction disabled
#define SCTLR_I (1 << 12)       // instruction cache
#define SCTLR_RR (1 << 14)      // round-robin cache replacement
#define SCTLR_WXN (1 << 19)     // what is writable is not executable
#define SCTLR_UWXN (1 << 20)    // the same for what user mode can write
#define SCTLR_U (1 << 22)       // unaligned accesses
#define SCTLR_TRE (1 << 28)     // TEX remap
#define SCTLR_TE (1 << 30)      // exceptions are taken in Thumb state

// Fields of the feature registers
#define ID_MMFR0_VMSA 0x0000000f
#define ID_MMFR1_WHOLE_CACHE_OPERATIONS 0x000f0000
#define ID_PFR1_GIC 0xf0000000
