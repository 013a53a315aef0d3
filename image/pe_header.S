/*
 * The PE/COFF header, by which UEFI firmware loads the file as an application. The image is linked
 * at 0, so a link address, a file offset and a relative virtual address are the same number. The
 * link script computes the sizes.
 */
#include "image/layout.h"

#define MACHINE_ARM_MIXED               0x1c2
#define PE32_MAGIC                      0x10b
#define SUBSYSTEM_EFI_APPLICATION       10
#define DATA_DIRECTORIES                6       /* none is used, but a signature goes into one */
#define NOP_ARMV7                       0xe320f000

#define FILE_EXECUTABLE                 0x0002
#define FILE_NO_LINE_NUMBERS            0x0004
#define FILE_32_BIT_MACHINE             0x0100
#define FILE_NO_DEBUG_INFORMATION       0x0200

#define SECTION_CODE                    0x00000020
#define SECTION_INITIALIZED_DATA        0x00000040
#define SECTION_EXECUTE                 0x20000000
#define SECTION_READ                    0x40000000
#define SECTION_WRITE                   0x80000000

.macro section_header name, start, memory_bytes, file_bytes, characteristics
1:      .ascii  "\name"
        .org    1b + 8
        .word   \memory_bytes                   /* VirtualSize */
        .word   \start                          /* VirtualAddress */
        .word   \file_bytes                     /* SizeOfRawData */
        .word   \start                          /* PointerToRawData */
        .word   0, 0                            /* PointerToRelocations, PointerToLinenumbers */
        .short  0, 0                            /* NumberOfRelocations, NumberOfLinenumbers */
        .word   \characteristics
.endm

        .section .headers.pe, "a"
        .global pe_header
pe_header:
        .ascii  "PE\0\0"
        .short  MACHINE_ARM_MIXED               /* Machine */
        .short  2                               /* NumberOfSections */
        .word   0                               /* TimeDateStamp */
        .word   0, 0                            /* PointerToSymbolTable, NumberOfSymbols */
        .short  section_table - optional_header /* SizeOfOptionalHeader */
        .short  FILE_EXECUTABLE | FILE_NO_LINE_NUMBERS | FILE_32_BIT_MACHINE | \
                FILE_NO_DEBUG_INFORMATION       /* Characteristics */

optional_header:
        .short  PE32_MAGIC                      /* Magic */
        .byte   2, 20                           /* linker version */
        .word   code_bytes                      /* SizeOfCode */
        .word   data_memory_bytes               /* SizeOfInitializedData */
        .word   0                               /* SizeOfUninitializedData */
        .word   firmware_entry                  /* AddressOfEntryPoint */
        .word   HEADERS_BYTES                   /* BaseOfCode */
        .word   data_start                      /* BaseOfData */
        .word   0                               /* ImageBase */
        .word   SECTION_ALIGNMENT               /* SectionAlignment */
        .word   FILE_ALIGNMENT                  /* FileAlignment */
        .short  0, 0                            /* operating-system version */
        .short  3, 0                            /* image version */
        .short  0, 0                            /* subsystem version */
        .word   0                               /* Win32VersionValue */
        .word   image_memory_bytes              /* SizeOfImage */
        .word   HEADERS_BYTES                   /* SizeOfHeaders */
        .word   0                               /* CheckSum */
        .short  SUBSYSTEM_EFI_APPLICATION       /* Subsystem */
        .short  0                               /* DllCharacteristics */
        .word   0, 0, 0, 0                      /* stack and heap: reserve and commit */
        .word   0                               /* LoaderFlags */
        .word   DATA_DIRECTORIES                /* NumberOfRvaAndSizes */
        .zero   DATA_DIRECTORIES * 8

section_table:
        section_header .text, HEADERS_BYTES, code_bytes, code_bytes, \
                       (SECTION_CODE | SECTION_EXECUTE | SECTION_READ)
        section_header .data, data_start, data_memory_bytes, data_file_bytes, \
                       (SECTION_INITIALIZED_DATA | SECTION_READ | SECTION_WRITE)

        .word   NOP_ARMV7, NOP_ARMV7            /* the fill begins with these; zeros follow */
