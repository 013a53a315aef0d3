/*
 * The first stretch of the boot-loader road: processor mode, stack, the kernel's place, caches.
 */
#include "boot/road.inc"

#define ANGEL_ENTER_SVC         0x17
#define ANGEL_CALL              0x123456
#define RAM_BASE_GUESS_MASK     0xf8000000      /* 128 MiB */
#define LOWEST_WRAPPING_WINDOW  (0x100000000 - CACHED_WINDOW_BYTES)

ram_base_guess  .req    r0
here            .req    r0
bound           .req    r1
entry_cpsr      .req    r9

        .section .start.entry, "ax"

/*
 * Reached from the image's first byte, with the MMU off, in any mode but FIQ.
 * r1 = machine type, r2 = device tree.
 */
routine boot_entry
        mrs     entry_cpsr, cpsr
        bl      hyp_stub_setup                  /* first, for it changes r4 and r7 */
        mov     machine_type, r1
        mov     device_tree, r2

        /* Only a debug monitor can take us out of user mode. */
        tst     entry_cpsr, #CPU_MODE_PRIVILEGED
        bne     1f
        mov     r0, #ANGEL_ENTER_SVC
        svc     #ANGEL_CALL
1:      bl      enter_svc_mode
        msr     spsr_cxsf, entry_cpsr
        take_stack r0

        bl      bind_stack_guard
        and     ram_base_guess, pc, #RAM_BASE_GUESS_MASK
        mov     r1, device_tree
        bl      ram_base_from_devicetree
        add     kernel_address, r0, #KERNEL_ENTRY_OFFSET

        /*
         * The translation table goes below the kernel. If the kernel lies just above this code, the
         * table could land on the image, so the caches wait until the image has moved.
         */
        address_of r0, distance_to_cache_bound
        ldr     bound, [r0]
        .global cache_decision
cache_decision:
        adr     here, .
        add     bound, here, bound
        cmp     kernel_address, here
        bls     2f
        cmp     kernel_address, bound
        blo     .Lcaches_wait

        /* They also wait if the cached window is empty: the map would not let a moved image run. */
2:      cmp     kernel_address, #LOWEST_WRAPPING_WINDOW
        bhi     .Lcaches_wait

        bl      cpu_cache_enable
        b       layout_and_overlap_check

.Lcaches_wait:
        orr     kernel_address, kernel_address, #caches_not_on_flag
        b       layout_and_overlap_check
end_routine boot_entry
