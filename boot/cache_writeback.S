/*
 * Writing the data cache back to memory and emptying the instruction cache, so that what was
 * written can be executed, or read with the caches off. For the contract see cache.inc.
 */
#include "boot/cache.inc"

/* The data cache of the ARM940T. */
#define ARM940_LAST_SEGMENT     7
#define ARM940_SEGMENT_SHIFT    5
#define ARM940_LAST_INDEX       63
#define ARM940_INDEX_SHIFT      26

/* The data cache in the Cache Type register, as ARMv7 describes it... */
#define CTR_V7_LINE_SHIFT       16              /* log2 of the words in the shortest line */
#define CTR_V7_LINE_MASK        0xf

/* ...and as its predecessors do. */
#define CTR_SIZE_SHIFT          18
#define CTR_SIZE_MASK           7
#define CTR_SIZE_UNIT           512
#define CTR_HALF_AS_LARGE_AGAIN (1 << 14)
#define CTR_LINE_SHIFT          12
#define CTR_LINE_MASK           3
#define CTR_LINE_UNIT           8
#define CTR_LINE_MAX_BYTES      (CTR_LINE_UNIT << CTR_LINE_MASK)

/* What is assumed without that register. */
#define DEFAULT_CACHE_BYTES     0x8000
#define DEFAULT_LINE_BYTES      32

line_bytes      .req    r2
zero            .req    r10
range_end       .req    r11

.macro return_if_caches_not_on
        tst     kernel_address, #caches_not_on_flag
        return  if=ne
.endm

.macro finish_writeback
        write_sysreg INVALIDATE_ICACHE, zero
        write_sysreg DRAIN_WRITE_BUFFER, zero
        return
.endm

        .section .processor.cache_writeback, "ax"

/*
 * r0 = start, r1 = end (exclusive). Most processors write the whole cache back.
 * The data cache is left alone while caches_not_on_flag is set.
 */
routine cpu_cache_writeback_range
        mov     range_end, r1
        mov     zero, #0
        dispatch writeback_slot
end_routine cpu_cache_writeback_range

routine mpu_harvard_writeback
        return_if_caches_not_on
        mov     r1, #(ARM940_LAST_SEGMENT << ARM940_SEGMENT_SHIFT)
1:      orr     r0, r1, #(ARM940_LAST_INDEX << ARM940_INDEX_SHIFT)
2:      write_sysreg FLUSH_DCACHE_ENTRY, r0
        subs    r0, r0, #(1 << ARM940_INDEX_SHIFT)
        bhs     2b
        subs    r1, r1, #(1 << ARM940_SEGMENT_SHIFT)
        bhs     1b
        finish_writeback
end_routine mpu_harvard_writeback

/* This cache writes through. */
routine mpu_unified_writeback
        return_if_caches_not_on
        write_sysreg INVALIDATE_MPU_CACHE, zero
        return
end_routine mpu_unified_writeback

routine fa526_writeback
        return_if_caches_not_on
        write_sysreg FLUSH_DCACHE, zero
        finish_writeback
end_routine fa526_writeback

routine vmsa_v6_writeback
        tst     kernel_address, #caches_not_on_flag
        write_sysreg FLUSH_DCACHE, zero, if=eq
        write_sysreg INVALIDATE_ICACHE, zero
        write_sysreg FLUSH_UNIFIED_CACHE, zero, if=eq
        write_sysreg DRAIN_WRITE_BUFFER, zero
        return
end_routine vmsa_v6_writeback

routine vmsa_v7_writeback
        allow_cp15_barriers r1, SCTLR
        tst     kernel_address, #caches_not_on_flag
        bne     2f

        read_sysreg  r1, ID_MMFR1
        tst     r1, #ID_MMFR1_WHOLE_CACHE_OPERATIONS
        write_sysreg FLUSH_DCACHE, zero, if=ne
        bne     2f

        read_sysreg  r1, CTR
        mov     r1, r1, lsr #CTR_V7_LINE_SHIFT
        and     r1, r1, #CTR_V7_LINE_MASK
        mov     line_bytes, #4
        mov     line_bytes, line_bytes, lsl r1

        /* Up to and including the last line, so that the walk cannot wrap. */
        sub     r1, line_bytes, #1
        bic     r0, r0, r1
        sub     r3, range_end, #1
        bic     r3, r3, r1
1:      write_sysreg FLUSH_DCACHE_ADDRESS, r0
        cmp     r0, r3
        add     r0, r0, line_bytes
        blo     1b

2:      write_sysreg DRAIN_WRITE_BUFFER, zero
        write_sysreg INVALIDATE_ICACHE, zero
        write_sysreg DRAIN_WRITE_BUFFER, zero
        write_sysreg INSTRUCTION_BARRIER, zero
        return
end_routine vmsa_v7_writeback

routine v5tej_writeback
        return_if_caches_not_on
1:      read_sysreg APSR_nzcv, TEST_AND_FLUSH_DCACHE
        bne     1b
        finish_writeback
end_routine v5tej_writeback

read_bytes      .req    r3

/* Pushes the dirty lines out by reading, from this routine on, twice as much as the cache holds. */
routine v4_read_evict_writeback
.Lread_evict:
        return_if_caches_not_on
        mov     read_bytes, #(2 * DEFAULT_CACHE_BYTES)
        mov     line_bytes, #DEFAULT_LINE_BYTES
        read_sysreg  r1, CTR
        cmp     r1, main_id                     /* which is what a missing register reads as */
        beq     1f

        mov     r0, r1, lsr #CTR_SIZE_SHIFT
        and     r0, r0, #CTR_SIZE_MASK
        mov     read_bytes, #(2 * CTR_SIZE_UNIT)
        mov     read_bytes, read_bytes, lsl r0
        tst     r1, #CTR_HALF_AS_LARGE_AGAIN
        addne   read_bytes, read_bytes, read_bytes, lsr #1

        mov     r0, r1, lsr #CTR_LINE_SHIFT
        and     r0, r0, #CTR_LINE_MASK
        mov     line_bytes, #CTR_LINE_UNIT
        mov     line_bytes, line_bytes, lsl r0

1:      adr     r0, .Lread_evict
        bic     r0, r0, #(CTR_LINE_MAX_BYTES - 1)
2:      ldr     r1, [r0], line_bytes
        subs    read_bytes, read_bytes, line_bytes
        bhi     2b

        write_sysreg INVALIDATE_ICACHE, zero
        write_sysreg INVALIDATE_DCACHE, zero
        write_sysreg DRAIN_WRITE_BUFFER, zero
        return
end_routine v4_read_evict_writeback
