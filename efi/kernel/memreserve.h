#pragma once

namespace efi {

// Installs the empty memory-reservation table, which is left for the kernel to fill. The boot can
// go on without it, so a failure is only reported.
void install_memreserve_table();

}  // namespace efi
