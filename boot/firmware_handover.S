/*
 * Where the UEFI road joins the boot-loader road. The stub has reserved the kernel's place, so there
 * is no RAM to find and nothing to move.
 */
#include "boot/cache.inc"

#define NO_MACHINE_TYPE         0xffffffff

tree_bytes      .req    r5

        .section .processor.firmware_handover, "ax"

/*
 * r0 = kernel address, r1 = device tree, r2 = its size. In SVC or HYP mode, with the MMU on or off.
 * Never returns.
 */
routine firmware_handover_entry
        mov     kernel_address, r0
        mov     device_tree, r1
        mov     tree_bytes, r2

        /* The cache routines allow their barriers only in SCTLR, which HYP mode does not obey. */
        test_for_hyp cpsr, r0
        bne     1f
        allow_cp15_barriers r0, HSCTLR

        /* The firmware loaded this code through the caches, and some of it runs with them off. */
1:      address_of r0, fixup_and_decompress
        address_of r1, processor_code_end
        bl      cpu_cache_writeback_range

        mrs     r0, cpsr
        msr     spsr_cxsf, r0
        test_for_hyp cpsr, r0
        beq     2f

        /* Not in HYP mode: the firmware's mapping serves, if there is one. */
        read_sysreg r0, SCTLR
        tst     r0, #SCTLR_M
        orreq   kernel_address, kernel_address, #caches_not_on_flag
        b       4f

2:      read_sysreg r0, HSCTLR
        tst     r0, #SCTLR_M
        beq     3f

        /* In HYP mode with a mapping: stay, and leave through our own vectors, which are ARM code. */
        bic     r0, r0, #SCTLR_TE
        write_sysreg HSCTLR, r0
        address_of r0, kernel_entry_hyp_vectors /* firmware loads at a page boundary */
        write_sysreg HVBAR, r0
        armv7   isb
        b       4f

        /* In HYP mode without one: our flat map needs SVC mode, so go on as from a boot loader. */
3:      orr     r2, kernel_address, #caches_not_on_flag
        bl      hyp_stub_setup                  /* changes r4 */
        mov     kernel_address, r2
        bl      enter_svc_mode
        mov     r0, #CPU_MODE_HYP
        msr     spsr_cxsf, r0

        /* The kernel reads the tree with the caches off. */
4:      mov     r0, device_tree
        add     r1, device_tree, tree_bytes
        bl      cpu_cache_writeback_range

        take_stack r0
        mov     machine_type, #NO_MACHINE_TYPE
        b       fixup_and_decompress
end_routine firmware_handover_entry
