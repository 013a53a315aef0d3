#include "lib/arm/assembly.inc"

.macro sysreg_reader name, sysreg:vararg
routine \name
        read_sysreg r0, \sysreg
        return
end_routine \name
.endm

        .text

routine read_cpsr
        mrs     r0, cpsr
        return
end_routine read_cpsr

        sysreg_reader read_sctlr, SCTLR
        sysreg_reader read_hsctlr, HSCTLR
        sysreg_reader read_id_mmfr0, ID_MMFR0
