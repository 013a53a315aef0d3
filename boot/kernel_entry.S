/*
 * The last instructions of both roads.
 */
#include "boot/hyp_vectors.inc"
#include "boot/road.inc"

        .section .processor.kernel_entry, "ax"

        hyp_vector_table kernel_entry_hyp_vectors, \
                         from_hyp=hyp_mmu_off_then_jump, from_svc=jump_to_kernel

/* Loads the kernel_entry_registers and enters the kernel in the current mode. */
routine jump_to_kernel
        mov     r0, #0
        mov     r1, machine_type
        mov     r2, device_tree
        mov     pc, kernel_address
end_routine jump_to_kernel

/* The same from HYP mode under the firmware's mapping, which cpu_cache_disable has not touched. */
routine hyp_mmu_off_then_jump
        read_sysreg  r0, HSCTLR
        bic     r0, r0, #(SCTLR_M | SCTLR_C)
        write_sysreg HSCTLR, r0
        armv7   isb
        b       jump_to_kernel
end_routine hyp_mmu_off_then_jump
