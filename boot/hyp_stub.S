/*
 * The hypervisor stub. An image that is entered in HYP mode does its work in SVC mode, and leaves
 * this behind as its way back. A call is an HVC with its number in r0 and its argument in r1.
 */
#include "boot/hyp_vectors.inc"
#include "lib/arm/assembly.inc"

#define STUB_CALL_SET_VECTOR_BASE       0
#define STUB_CALL_BRANCH_IN_HYP         1
#define STUB_CALL_UNKNOWN_RESULT        0x0badca11

#define HDCR_HPMN                       0x1f    /* the event counters that are left to PL1 */
#define ICC_HSRE_SRE                    (1 << 0)
#define ICC_HSRE_ENABLE                 (1 << 3)

        .section .processor.hyp_stub, "ax"

        hyp_vector_table hyp_stub_vector_table, from_svc=hyp_stub_call_handler

/*
 * In HYP mode, installs the stub and switches every trap off. In any other mode, does nothing.
 * Changes r4 and r7. Uses no stack.
 */
routine hyp_stub_setup
        test_for_hyp cpsr, r7
        return  if=ne

        address_of_vectors r7, hyp_stub_vector_table, r4
        write_sysreg HVBAR, r7
        mov     r7, #0
        write_sysreg HCR, r7
        write_sysreg HCPTR, r7
        write_sysreg HSTR, r7
        write_sysreg HSCTLR, r7

        read_sysreg  r7, HDCR
        and     r7, r7, #HDCR_HPMN
        write_sysreg HDCR, r7

        read_sysreg  r7, SCTLR
        orr     r7, r7, #SCTLR_CP15BEN
        bic     r7, r7, #(SCTLR_ITD | SCTLR_SED)
        bic     r7, r7, #(SCTLR_WXN | SCTLR_UWXN)
        write_sysreg SCTLR, r7

        /* These two are what SVC mode sees as MIDR and MPIDR. */
        read_sysreg  r7, MIDR
        write_sysreg VPIDR, r7
        read_sysreg  r7, MPIDR
        write_sysreg VMPIDR, r7

        /* Open the GIC's system registers to the kernel, where there are any. */
        read_sysreg  r7, ID_PFR1
        tst     r7, #ID_PFR1_GIC
        return  if=eq
        read_sysreg  r7, ICC_HSRE
        orr     r7, r7, #(ICC_HSRE_SRE | ICC_HSRE_ENABLE)
        write_sysreg ICC_HSRE, r7
        armv7   isb

        /* A higher exception level may keep them closed. */
        read_sysreg  r7, ICC_HSRE
        tst     r7, #ICC_HSRE_SRE
        return  if=eq
        mov     r7, #0
        write_sysreg ICH_HCR, r7
        return
end_routine hyp_stub_setup

/* Serves one call, in HYP mode. Changes r0, the result. */
routine hyp_stub_call_handler
        cmp     r0, #STUB_CALL_BRANCH_IN_HYP
        armv7   bxeq r1

        cmp     r0, #STUB_CALL_SET_VECTOR_BASE
        write_sysreg HVBAR, r1, if=eq           /* the result, 0, is in r0 already */
        ldrne   r0, =STUB_CALL_UNKNOWN_RESULT
        armv7   eret
        .ltorg
end_routine hyp_stub_call_handler

/* Points HVBAR at the table in r0. Changes r0 and r1. */
routine hyp_stub_set_vector_base
        mov     r1, r0
        mov     r0, #STUB_CALL_SET_VECTOR_BASE
        armv7   hvc 0
        return
end_routine hyp_stub_set_vector_base

/* Goes on in HYP mode at the address in r0. Never returns. */
routine hyp_stub_branch_in_hyp
        mov     r1, r0
        mov     r0, #STUB_CALL_BRANCH_IN_HYP
        armv7   hvc 0
end_routine hyp_stub_branch_in_hyp
