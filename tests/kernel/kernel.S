/*
 * The test kernel: reports how it was entered and powers off, both through the emulator's
 * semihosting. It runs at any address on any processor and writes no memory, so that the RAM it
 * leaves is the RAM it was given. Anything may be appended to it.
 */
#include "lib/arm/assembly.inc"

#define SEMIHOSTING_CALL        0x123456
#define WRITE_CHARACTER         0x03
#define WRITE_TEXT              0x04
#define POWER_OFF               0x18
#define REASON_FINISHED         0x20026

#define MIDR_ARCHITECTURE       0x000f0000      /* all ones: the feature registers exist */
#define ID_PFR1_GENERIC_TIMER   0x000f0000

entry_r0        .req    r4
entry_r1        .req    r5
entry_r2        .req    r6
ticks_low       .req    r7
ticks_high      .req    r8
control         .req    r9
status          .req    r10

.macro semihosting operation
        mov     r0, #\operation
        svc     #SEMIHOSTING_CALL
.endm

/* Keeps the flags. */
.macro print text, if=al
        adr     r1, 8f
        mov     r0, #WRITE_TEXT
        svc\if  #SEMIHOSTING_CALL
        b       9f
8:      .asciz  "\text"
        .balign 4
9:
.endm

.macro print_value label, register
        print   "\label"
        mov     r2, \register
        bl      print_hex
.endm

        .text
routine test_kernel
.Lstart:
        mrs     status, cpsr
        mov     entry_r0, r0
        mov     entry_r1, r1
        mov     entry_r2, r2
        bl      read_timer
        test_for_hyp cpsr, r0
        read_sysreg control, HSCTLR, if=eq
        read_sysreg control, SCTLR, if=ne

        adr     r11, .Lstart
        print_value "Test kernel: address=0x", r11
        and     r11, status, #CPU_MODE_MASK
        cmp     r11, #CPU_MODE_SVC
        print   " mode=SVC", if=eq
        cmp     r11, #CPU_MODE_HYP
        print   " mode=HYP", if=eq
        tst     control, #SCTLR_M
        print   " MMU=off", if=eq
        print   " MMU=on", if=ne
        print_value " r0=0x", entry_r0
        print_value " r1=0x", entry_r1
        print_value " r2=0x", entry_r2

        print_value "\nTest kernel: cpsr=0x", status
        print_value " sctlr=0x", control
        print_value " ticks=0x", ticks_high
        print_value "", ticks_low
        print   "\n"

        ldr     r1, =REASON_FINISHED
        semihosting POWER_OFF
        b       .
        .ltorg
end_routine test_kernel

/* The generic timer's count, or 0 on a processor without one. Changes r0. */
routine read_timer
        mov     ticks_low, #0
        mov     ticks_high, #0
        read_sysreg r0, MIDR
        mvn     r0, r0
        tst     r0, #MIDR_ARCHITECTURE
        return  if=ne
        read_sysreg r0, ID_PFR1
        tst     r0, #ID_PFR1_GENERIC_TIMER
        armv7   mrrcne p15, 1, ticks_low, ticks_high, c14       /* CNTVCT */
        return
end_routine read_timer

/* Prints r2 as eight digits. Changes r0-r3. */
routine print_hex
        mov     r3, #8
1:      adr     r1, 2f
        add     r1, r1, r2, lsr #28
        semihosting WRITE_CHARACTER
        mov     r2, r2, lsl #4
        subs    r3, r3, #1
        bne     1b
        return
2:      .ascii  "0123456789abcdef"
end_routine print_hex
