// The numbers that the assembly code, the C++ code, the link script and the build share.
#pragma once

// The file.
#define HEADERS_BYTES 0x1000  // the code follows
#define SECTION_ALIGNMENT 0x1000
#define FILE_ALIGNMENT 0x200

// What the running image needs above the end of the file, besides its zero-initialised data.
#define STACK_BYTES 0x1000
#define DECODER_HEAP_BYTES 0x10000

// The kernel's place. The translation table lies directly below it.
#define KERNEL_BASE_ALIGNMENT 0x200000
#define KERNEL_ENTRY_OFFSET 0x8000
#define TRANSLATION_TABLE_BYTES 0x4000

// Under UEFI, one area holds the table and the kernel. It begins this far above the kernel's base.
#define KERNEL_RESERVE_OFFSET 0x3000
#define KERNEL_RESERVE_BYTES 0x2000000
#define KERNEL_MAX_BYTES (KERNEL_RESERVE_OFFSET + KERNEL_RESERVE_BYTES - KERNEL_ENTRY_OFFSET)

// One entry of the flat map.
#define MAP_SECTION_SHIFT 20
#define MAP_SECTION_BYTES (1 << MAP_SECTION_SHIFT)

// The flat map takes this stretch, from the translation table on, for RAM.
#define CACHED_WINDOW_ALIGNMENT 0x40000
#define CACHED_WINDOW_BYTES 0x10000000

// With a kernel address less than this far above the image, the caches wait for the move.
#define CACHE_HEADROOM_BYTES 0x100000

// The image moves to the kernel's end plus the margin, rounded down to the alignment.
#define MOVE_MARGIN_BYTES 0x900
#define MOVE_ALIGNMENT 0x100
