// Measured boot: adds what the stub loads to the TPM's record of this boot.
#pragma once

#include "efi/uefi/base.h"

namespace efi {

enum class measured_event : uint32_t { initrd, load_options };

// Extends PCR 9 with the data's digest and logs that as a tagged event, through TCG2 or else the
// protocol for confidential computing. EFI_UNSUPPORTED without either; other failures are reported.
EFI_STATUS measure_tagged_data(const void* data, uint32_t size, measured_event event);

}  // namespace efi
