#pragma once

namespace efi {

// Copies the firmware's TPM event log, which goes away with boot services, into a configuration
// table. Does nothing if there is no log.
void collect_tpm_event_log();

}  // namespace efi
