/*
 * Which cache routines serve which processor.
 */
#include "boot/cache.inc"

.macro slot target
        .ifc    \target, none
        return
        .else
        b       \target
        .endif
.endm

.macro cpu_type value, mask, enable=none, disable=none, writeback=none
        .word   \value, \mask
        slot    \enable
        slot    \disable
        slot    \writeback
.endm

/* Most processors with an MMU differ only in how their cache is written back. */
.macro vmsa_v4_type value, mask, writeback
        cpu_type \value, \mask, vmsa_v4_enable, vmsa_v4_disable, \writeback
.endm

        .section .processor.table, "ax"

/*
 * Jumps into the slot at offset r3 of the first entry that matches this processor.
 * Changes r1, r2, r9 and r12, which is left at the entry.
 */
routine cpu_type_dispatch
        adr     r12, cpu_type_table
        read_sysreg main_id, MIDR
1:      ldr     r1, [r12, #id_value]
        ldr     r2, [r12, #id_mask]
        eor     r1, r1, main_id
        tst     r1, r2
        addeq   pc, r12, r3
        add     r12, r12, #cpu_type_bytes
        b       1b
end_routine cpu_type_dispatch

/* The order matters. A processor without routines boots with its caches off. */
cpu_type_table:
        /* ARM, before the ARM7 */
        cpu_type     0x41000000, 0xff00f000
        /* ARM7 and ARM710 */
        cpu_type     0x41007000, 0xfff8fe00
        /* ARM720T, whose cache writes through */
        vmsa_v4_type 0x41807200, 0xffffff00, none
        /* ARM740T */
        cpu_type     0x41007400, 0xff00ff00, \
                     mpu_unified_enable, mpu_unified_disable, mpu_unified_writeback
        /* ARM940T */
        cpu_type     0x41009400, 0xff00ff00, \
                     mpu_harvard_enable, mpu_harvard_disable, mpu_harvard_writeback
        /* ARM926EJ-S */
        vmsa_v4_type 0x41069260, 0xff0ffff0, v5tej_writeback
        /* Any other part that is numbered like an ARM7 */
        cpu_type     0x00007000, 0x0000f000
        /* StrongARM SA-110 and SA-1100 */
        vmsa_v4_type 0x4401a100, 0xffffffe0, v4_read_evict_writeback
        /* StrongARM SA-1110 */
        vmsa_v4_type 0x6901b110, 0xfffffff0, v4_read_evict_writeback
        /* Marvell ARMv5TE: parts 0x690 to 0x69f, parts 0x800 to 0x8ff, and the rest */
        vmsa_v4_type 0x56056900, 0xffffff00, v4_read_evict_writeback
        vmsa_v4_type 0x56158000, 0xfffff000, v5tej_writeback
        vmsa_v4_type 0x56050000, 0xff0f0000, v5tej_writeback
        /* Faraday FA526 */
        cpu_type     0x66015261, 0xff01fff1, fa526_enable, vmsa_v4_disable, fa526_writeback
        /* Any ARMv4T, ARMv5TE and ARMv5TEJ */
        vmsa_v4_type 0x00020000, 0x000f0000, v4_read_evict_writeback
        vmsa_v4_type 0x00050000, 0x000f0000, v4_read_evict_writeback
        vmsa_v4_type 0x00060000, 0x000f0000, v5tej_writeback
        /* ARMv6 with the older kind of ID */
        cpu_type     0x0007b000, 0x000ff000, vmsa_v6_enable, vmsa_v4_disable, vmsa_v6_writeback
        /* The CPUID scheme: ARMv7 and later, and some ARMv6 */
        cpu_type     0x000f0000, 0x000f0000, vmsa_v7_enable, vmsa_v7_disable, vmsa_v7_writeback
        /* Everything else, so the search always ends */
        cpu_type     0x00000000, 0x00000000
