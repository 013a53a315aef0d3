#pragma once

namespace efi {

// Keeps the devices behind PCI bridges from writing to memory until the kernel has taken them over.
// Failures are reported, and the boot goes on.
void stop_pci_bridge_dma();

}  // namespace efi
