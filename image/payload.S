/*
 * The compressed kernel. wrap-kernel assembles this file anew for each image.
 */
        .section .payload, "a"
        .balign 4
        .global payload_start, decompressed_size_word, payload_end
payload_start:
        .incbin "kernel.xz"
decompressed_size_word:
        .4byte  KERNEL_BYTES                    /* not aligned */
payload_end:
