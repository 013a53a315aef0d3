/*
 * libfdt comes built with the stack protector, and finds the guard through a word of the address
 * table. Both roads call the library before that table is fixed up, and neither calls it afterwards.
 */
#include "lib/arm/assembly.inc"

/* There is no randomness this early. These are the bytes at which a runaway string copy stops. */
#define TERMINATOR_BYTES        0x000aff0d

        .text

/*
 * Points the guard's word of the address table at where the guard lies now.
 * An ordinary procedure.
 */
routine bind_stack_guard
        adr     r0, 1f
        ldr     r1, [r0]
        adr     r2, .Lguard
        str     r2, [r0, r1]
        return
1:      .word   __stack_chk_guard(GOT_PREL)     /* the distance from here to that word */
end_routine bind_stack_guard

        .global __stack_chk_guard
__stack_chk_guard:
.Lguard:
        .word   TERMINATOR_BYTES
