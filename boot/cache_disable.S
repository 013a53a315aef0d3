/*
 * Switching the MMU or protection unit and the data cache off. The instruction cache stays on.
 * For the contract see cache.inc.
 */
#include "boot/cache.inc"

/* Leaves the zero in r0 that the operations after it take. */
.macro clear_control_bits bits
        read_sysreg  r0, SCTLR
        bic     r0, r0, #\bits
        write_sysreg SCTLR, r0
        mov     r0, #0
.endm

        .section .processor.cache_disable, "ax"

/* Dirty lines are lost: cpu_cache_writeback_range comes first. */
routine cpu_cache_disable
        dispatch disable_slot
end_routine cpu_cache_disable

routine mpu_harvard_disable
        clear_control_bits (SCTLR_M | SCTLR_C | SCTLR_W)
        write_sysreg DRAIN_WRITE_BUFFER, r0
        write_sysreg INVALIDATE_DCACHE, r0
        write_sysreg INVALIDATE_ICACHE, r0
        return
end_routine mpu_harvard_disable

routine mpu_unified_disable
        clear_control_bits (SCTLR_M | SCTLR_C | SCTLR_W)
        write_sysreg INVALIDATE_MPU_CACHE, r0
        return
end_routine mpu_unified_disable

routine vmsa_v4_disable
        clear_control_bits (SCTLR_M | SCTLR_C | SCTLR_W)
        write_sysreg INVALIDATE_BOTH_CACHES, r0
        write_sysreg INVALIDATE_TLBS, r0
        return
end_routine vmsa_v4_disable

/* The write-back before it has allowed the CP15 barriers. */
routine vmsa_v7_disable
        clear_control_bits (SCTLR_M | SCTLR_C)
        write_sysreg INVALIDATE_TLBS, r0
        write_sysreg INVALIDATE_PREDICTOR, r0
        write_sysreg DRAIN_WRITE_BUFFER, r0
        write_sysreg INSTRUCTION_BARRIER, r0
        return
end_routine vmsa_v7_disable
