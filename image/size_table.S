/*
 * Tells a boot loader how much memory the image and the kernel need. Nothing in the image reads it.
 * It is a list of tagged entries, ended by a zero word.
 */
#include "image/layout.h"

        .section .size_table, "a"
        .balign 4
        .global loader_size_table
loader_size_table:
        .word   (1f - loader_size_table) / 4    /* words in this entry */
        .ascii  "KLSZ"
        .word   decompressed_size_word          /* its offset in the file */
        .word   size_table_value                /* comes with the kernel: see wrap-kernel */
        .word   KERNEL_ENTRY_OFFSET
        .word   DECODER_HEAP_BYTES
1:      .word   0
