/*
 * The second stretch of the boot-loader road: gets the image out of the kernel's way.
 */
#include "boot/hyp_vectors.inc"
#include "boot/road.inc"

#define MOVE_BLOCK_BYTES        32
#define MOVE_BLOCK              {r0-r3, r10-r12, lr}

source          .req    r5
source_end      .req    r6
destination     .req    r9

        .section .start.move, "ax"

/*
 * Goes on to the join point, either at once or in a copy of the image above the kernel's end.
 * The copy is entered here once more, and then finds that it is out of the way.
 */
routine layout_and_overlap_check
.Lreentry:
        take_stack r0

        /* Do the kernel and its translation table lie above the heap? */
        add     r0, sp, #(DECODER_HEAP_BYTES + TRANSLATION_TABLE_BYTES)
        cmp     kernel_address, r0
        bhs     fixup_and_decompress

        /* Does the kernel end below all that is still needed? */
        load_kernel_size r1
        add     r1, kernel_address, r1
        address_of r0, fixup_and_decompress
        cmp     r1, r0
        bls     fixup_and_decompress

        /* The margin spares this code and the cache routines; the link script checks that. */
        add     destination, r1, #MOVE_MARGIN_BYTES
        bic     destination, destination, #(MOVE_ALIGNMENT - 1)
        adr     source, .Lreentry
        bic     source, source, #(MOVE_BLOCK_BYTES - 1)

        /* The hypervisor stub moves too, and must be told while it can still answer. */
        test_for_hyp spsr, r0
        bne     1f
        address_of_vectors r0, hyp_stub_vector_table, r1
        sub     r0, r0, source
        add     r0, r0, destination
        bl      hyp_stub_set_vector_base

        /* Copy downwards from the end of the file: the two places may overlap. */
1:      follow_distance source_end, distance_to_file_end, r0
        add     source_end, source_end, #(MOVE_BLOCK_BYTES - 1)
        bic     source_end, source_end, #(MOVE_BLOCK_BYTES - 1)
        sub     r0, source_end, source
        add     destination, destination, r0
2:      ldmdb   source_end!, MOVE_BLOCK
        stmdb   destination!, MOVE_BLOCK
        cmp     source_end, source
        bhi     2b

        .unreq  source_end
distance_moved  .req    r6

        sub     distance_moved, destination, source
        mov     r0, destination
        add     r1, sp, distance_moved
        bl      cpu_cache_writeback_range

        adr     r0, .Lreentry
        add     pc, r0, distance_moved
end_routine layout_and_overlap_check
