/*
 * The first 64 bytes of the file. A boot loader executes the first nine words and may read the
 * others; to UEFI firmware they are the MS-DOS header of a PE/COFF file.
 */
#include "lib/arm/assembly.inc"

#define BOOT_MAGIC      0x016f2818
#define ENDIAN_WORD     0x04030201
#define TABLE_MAGIC     0x45454545

        .section .headers.boot, "ax"
        .global boot_header
boot_header:
        eor     r5, r5, #0x4d000                /* this instruction begins with the bytes "MZ" */
        eor     r5, r5, #0x4d000                /* and this one undoes it */
        .fill   6, 4, NOP_ARMV4
        b       boot_entry

boot_magic:     .word   BOOT_MAGIC
image_start:    .word   0                       /* runs wherever it is loaded */
image_end:      .word   file_end
endian_word:    .word   ENDIAN_WORD
table_magic:    .word   TABLE_MAGIC
table_offset:   .word   loader_size_table
pe_offset:      .word   pe_header
