/*
 * Switching the caches on. The data cache needs the MMU or the protection unit, which therefore
 * gets a flat map. For the contract see cache.inc.
 */
#include "boot/cache.inc"

/* Region 7 of a protection unit overrides all others. */
#define MPU_WHOLE_ADDRESS_SPACE 0x3f            /* base 0, 4 GiB, enabled */
#define MPU_REGION_7            (1 << 7)
#define MPU_REGION_7_ACCESS     (3 << 14)

/* A first-level descriptor in the short format. */
#define SECTION_TYPE            (1 << 1)
#define SECTION_B               (1 << 2)
#define SECTION_C               (1 << 3)
#define SECTION_BIT_4           (1 << 4)        /* must be set before ARMv6; on ARMv7, never execute */
#define SECTION_FULL_ACCESS     (3 << 10)

#define UNCACHED                (SECTION_TYPE | SECTION_BIT_4)
#define CACHED_V7               (SECTION_TYPE | SECTION_B | SECTION_C)
#define CACHED_V4               (CACHED_V7 | SECTION_BIT_4)

#define DACR_ALL_MANAGERS       0xffffffff
#define DACR_DOMAIN_0_CLIENT    0xfffffffd      /* a manager would ignore "never execute" */
#define TTBCR_N                 7
#define TTBCR_PD0               (1 << 4)
#define TTBCR_EAE               (1 << 31)

table           .req    r3
attributes      .req    r6
caller          .req    r12

        .section .processor.cache_enable, "ax"

/* The translation table, if there is one, goes below kernel_address. */
routine cpu_cache_enable
        dispatch enable_slot
end_routine cpu_cache_enable

routine mpu_harvard_enable
        mov     r0, #MPU_WHOLE_ADDRESS_SPACE
        write_sysreg MPU_DATA_REGION_7, r0
        write_sysreg MPU_CODE_REGION_7, r0
        mov     r0, #MPU_REGION_7
        write_sysreg MPU_DATA_CACHEABLE, r0
        write_sysreg MPU_CODE_CACHEABLE, r0
        write_sysreg MPU_BUFFERABLE, r0
        mov     r0, #MPU_REGION_7_ACCESS
        write_sysreg MPU_CODE_ACCESS, r0
        write_sysreg MPU_DATA_ACCESS, r0

        mov     r1, #0
        write_sysreg DRAIN_WRITE_BUFFER, r1
        write_sysreg INVALIDATE_ICACHE, r1
        write_sysreg INVALIDATE_DCACHE, r1
        read_sysreg  r0, SCTLR
        orr     r0, r0, #(SCTLR_M | SCTLR_C | SCTLR_W | SCTLR_D)
        orr     r0, r0, #SCTLR_I
        write_sysreg SCTLR, r0
        write_sysreg INVALIDATE_ICACHE, r1
        write_sysreg INVALIDATE_DCACHE, r1
        return
end_routine mpu_harvard_enable

routine mpu_unified_enable
        mov     r0, #MPU_WHOLE_ADDRESS_SPACE
        write_sysreg MPU_DATA_REGION_7, r0
        mov     r0, #MPU_REGION_7
        write_sysreg MPU_DATA_CACHEABLE, r0
        write_sysreg MPU_BUFFERABLE, r0
        mov     r0, #MPU_REGION_7_ACCESS
        write_sysreg MPU_DATA_ACCESS, r0

        mov     r1, #0
        write_sysreg INVALIDATE_MPU_CACHE, r1
        read_sysreg  r0, SCTLR
        orr     r0, r0, #(SCTLR_M | SCTLR_C | SCTLR_W)
        write_sysreg SCTLR, r0
        write_sysreg INVALIDATE_MPU_CACHE, r1
        return
end_routine mpu_unified_enable

uncached        .req    r0
section         .req    r1                      /* the address of a MiB */
descriptor      .req    r2
window_start    .req    r9
window_end      .req    r10                     /* exclusive */

/* The table has a word for each MiB. */
.macro store_descriptor if=al
        str\if  descriptor, [table, section, lsr #(MAP_SECTION_SHIFT - 2)]
.endm

/*
 * Maps every MiB to itself. Those in the window, and the two that the image's code may lie in, get
 * `attributes`; the others may be devices and stay uncached. A window that would wrap is empty.
 * Returns `table`. Changes r0-r2, r6, r9 and r10.
 */
routine build_flat_section_map
        sub     table, kernel_address, #TRANSLATION_TABLE_BYTES
        mov     r0, #TRANSLATION_TABLE_BYTES
        rsb     r0, r0, #0
        and     table, table, r0
        mov     r0, #CACHED_WINDOW_ALIGNMENT
        rsb     r0, r0, #0
        and     window_start, table, r0
        add     window_end, window_start, #CACHED_WINDOW_BYTES

        orr     attributes, attributes, #SECTION_FULL_ACCESS
        mov     uncached, #UNCACHED
        orr     uncached, uncached, #SECTION_FULL_ACCESS

        mov     section, #0
1:      cmp     section, window_start
        cmphs   window_end, section             /* "hi" if window_start <= section < window_end */
        orrhi   descriptor, section, attributes
        orrls   descriptor, section, uncached
        store_descriptor
        adds    section, section, #MAP_SECTION_BYTES
        bcc     1b

        address_of section, code_start
        mov     section, section, lsr #MAP_SECTION_SHIFT
        mov     section, section, lsl #MAP_SECTION_SHIFT
        orr     descriptor, section, attributes
        store_descriptor
        adds    section, section, #MAP_SECTION_BYTES
        orr     descriptor, section, attributes
        store_descriptor if=cc                  /* the last MiB has no next one */
        return
end_routine build_flat_section_map

routine vmsa_v6_enable
        read_sysreg  r0, SCTLR
        bic     r0, r0, #SCTLR_A
        orr     r0, r0, #SCTLR_U
        write_sysreg SCTLR, r0
        b       vmsa_v4_enable
end_routine vmsa_v6_enable

routine vmsa_v4_enable
        mov     caller, lr
        mov     attributes, #CACHED_V4
        bl      build_flat_section_map

        mov     r2, #0
        write_sysreg DRAIN_WRITE_BUFFER, r2
        write_sysreg INVALIDATE_TLBS, r2
        read_sysreg  r0, SCTLR
        orr     r0, r0, #(SCTLR_P | SCTLR_D)
        orr     r0, r0, #(SCTLR_I | SCTLR_RR)
        bl      mmu_switch_on_tail
        write_sysreg INVALIDATE_TLBS, r2
        return  to=caller
end_routine vmsa_v4_enable

vmsa_support    .req    r11                     /* 0 on a core with a protection unit */

routine vmsa_v7_enable
        allow_cp15_barriers r0, SCTLR
        mov     caller, lr
        read_sysreg  r0, ID_MMFR0
        ands    vmsa_support, r0, #ID_MMFR0_VMSA
        mov     attributes, #CACHED_V7
        blne    build_flat_section_map

        mov     r2, #0
        write_sysreg DRAIN_WRITE_BUFFER, r2
        cmp     vmsa_support, #0
        write_sysreg INVALIDATE_TLBS, r2, if=ne

        read_sysreg  r0, SCTLR
        bic     r0, r0, #(SCTLR_TRE | SCTLR_A)
        orr     r0, r0, #(SCTLR_C | SCTLR_W | SCTLR_P | SCTLR_CP15BEN)
        orr     r0, r0, #(SCTLR_I | SCTLR_RR)
        orr     r0, r0, #SCTLR_U
        beq     1f

        /* Short descriptors, and TTBR0 for the whole address space. */
        orr     r0, r0, #SCTLR_M
        read_sysreg  r10, TTBCR
        write_sysreg TTBR0, table
        mov     r1, #DACR_DOMAIN_0_CLIENT
        write_sysreg DACR, r1
        bic     r10, r10, #(TTBCR_EAE | TTBCR_PD0 | TTBCR_N)
        write_sysreg TTBCR, r10

1:      write_sysreg INSTRUCTION_BARRIER, r2
        write_sysreg SCTLR, r0
        read_sysreg  r0, SCTLR
        write_sysreg INSTRUCTION_BARRIER, r2
        return  to=caller
end_routine vmsa_v7_enable

routine fa526_enable
        mov     caller, lr
        mov     attributes, #CACHED_V4
        bl      build_flat_section_map

        mov     r2, #0
        write_sysreg INVALIDATE_BOTH_CACHES, r2
        write_sysreg DRAIN_WRITE_BUFFER, r2
        write_sysreg INVALIDATE_TLBS, r2
        read_sysreg  r0, SCTLR
        orr     r0, r0, #SCTLR_I
        bl      mmu_switch_on_tail
        write_sysreg INVALIDATE_TLBS, r2
        return  to=caller
end_routine fa526_enable

/*
 * Installs `table`, and writes r0 to SCTLR with the MMU, data cache and write buffer on.
 * Changes r0 and r1.
 */
routine mmu_switch_on_tail
        orr     r0, r0, #(SCTLR_M | SCTLR_C | SCTLR_W)
        write_sysreg TTBR0, table
        mov     r1, #DACR_ALL_MANAGERS
        write_sysreg DACR, r1
        b       1f

        /* One cache line, so that the switch and the return are fetched together. */
        .balignl 32, NOP_ARMV4
1:      write_sysreg SCTLR, r0
        read_sysreg  r0, SCTLR
        sub     pc, lr, r0, lsr #32             /* a return that has to wait for the read */
end_routine mmu_switch_on_tail
