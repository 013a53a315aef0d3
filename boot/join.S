/*
 * Where the two roads meet: makes the image fit for compiled code, unpacks the kernel and enters it.
 */
#include "boot/hyp_vectors.inc"
#include "boot/road.inc"

load_offset     .req    r0
zeros_next      .req    r2
zeros_end       .req    r3
table_next      .req    r5
table_end       .req    r6

        .section .start.join, "ax"

/*
 * Entered with the road's state and the stack set up, in SVC mode or under the firmware's HYP
 * mapping. Never returns. The kernel may end right below this address.
 */
routine fixup_and_decompress
        address_of r0, startup_address_table
        ldm     r0, {r1, zeros_next, zeros_end, table_next, table_end}
        subs    load_offset, r0, r1
        beq     2f
        .irp    bound, zeros_next, zeros_end, table_next, table_end
        add     \bound, \bound, load_offset
        .endr

1:      ldr     r1, [table_next]
        add     r1, r1, load_offset
        str     r1, [table_next], #4
        cmp     table_next, table_end
        blo     1b

2:      mov     r1, #0
3:      str     r1, [zeros_next], #4
        cmp     zeros_next, zeros_end
        blo     3b

        tst     kernel_address, #caches_not_on_flag
        bic     kernel_address, kernel_address, #caches_not_on_flag
        blne    cpu_cache_enable

        mov     r0, kernel_address
        mov     r1, sp
        add     r2, sp, #DECODER_HEAP_BYTES
        bl      run_decompression

        load_kernel_size r1
        mov     r0, kernel_address
        add     r1, kernel_address, r1
        bl      cpu_cache_writeback_range
        bl      cpu_cache_disable

        test_for_hyp spsr, r0
        bne     jump_to_kernel

        /* In HYP mode the first call already ends in the kernel; from SVC mode the HVC does. */
        address_of_vectors r0, kernel_entry_hyp_vectors, r1
        bl      hyp_stub_set_vector_base
        armv7   hvc 0
        b       .
end_routine fixup_and_decompress

        .section .start.address_table, "a"
        .balign 4
        .global startup_address_table
        .global distance_to_stack_top, distance_to_file_end
        .global distance_to_cache_bound, distance_to_size_word

/* Five link addresses, then four distances, which hold wherever the image runs. */
startup_address_table:
        .word   startup_address_table
        .word   zero_init_area, zero_init_area_end
        .word   global_offset_table, global_offset_table_end
distance_to_stack_top:          .word   STACK_TOP_OFFSET - .
distance_to_file_end:           .word   file_end - .
distance_to_cache_bound:        .word   cache_decision_to_bound
distance_to_size_word:          .word   decompressed_size_word - .
