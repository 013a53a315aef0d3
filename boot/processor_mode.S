#include "lib/arm/assembly.inc"

        .section .processor.mode, "ax"

/*
 * Called in any privileged mode, returns in SVC mode with IRQ and FIQ masked.
 * Changes r0 and r1. Uses no stack.
 */
routine enter_svc_mode
        mrs     r0, cpsr
        bic     r0, r0, #CPU_MODE_MASK
        orr     r0, r0, #(CPU_MODE_SVC | PSR_I | PSR_F)
        test_for_hyp cpsr, r1
        beq     1f

        mov     r1, lr                          /* each mode has its own lr */
        msr     cpsr_c, r0
        return  to=r1

        /* Only an exception return leaves HYP mode. */
1:      orr     r0, r0, #PSR_A
        msr     spsr_cxsf, r0
        armv7   msr ELR_hyp, lr
        armv7   eret
end_routine enter_svc_mode
