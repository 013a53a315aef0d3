#include "efi/kernel/cpu_state.h"

#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/kernel/processor_registers.h"
#include "lib/arm/processor.h"

namespace efi {
namespace {

constexpr EFI_GUID cpu_state_table_guid = {
    0xef79e4aa, 0x3c3d, 0x4989, {0xb9, 0x02, 0x07, 0xa9, 0x43, 0xe5, 0x50, 0xd2}};

// In HYP mode, "sctlr" is HSCTLR.
struct cpu_state_record {
  uint32_t entry_cpsr;
  uint32_t entry_sctlr;
  uint32_t exit_cpsr;
  uint32_t exit_sctlr;
};
static_assert(sizeof(cpu_state_record) == 16);

// The values of ID_MMFR0's VMSA field that include the Large Physical Address Extension.
constexpr uint32_t FIRST_VMSA_WITH_LPAE = 5;
constexpr uint32_t LAST_VMSA_WITH_LPAE = 7;

cpu_state_record* record;

bool is_hyp(uint32_t cpsr) {
  return (cpsr & CPU_MODE_MASK) == CPU_MODE_HYP;
}

uint32_t control_register(uint32_t cpsr) {
  return is_hyp(cpsr) ? read_hsctlr() : read_sctlr();
}

bool has_lpae() {
  const uint32_t vmsa = read_id_mmfr0() & ID_MMFR0_VMSA;
  return FIRST_VMSA_WITH_LPAE <= vmsa && vmsa <= LAST_VMSA_WITH_LPAE;
}

}  // namespace

EFI_STATUS check_cpu_and_record_state() {
  const uint32_t cpsr = read_cpsr();
  const uint32_t control = control_register(cpsr);
  log_message(LOG_INFO "Entering in %s mode with MMU %sabled\n", is_hyp(cpsr) ? "HYP" : "SVC",
              (control & SCTLR_M) != 0 ? "en" : "dis");

  EFI_STATUS status = allocate_pool(EfiLoaderData, sizeof *record, record);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: allocate_pool() failed\n");
    return status;
  }
  record->entry_cpsr = cpsr;
  record->entry_sctlr = control;

  status = install_table_or_free(cpu_state_table_guid, record);
  if (status != EFI_SUCCESS) {
    log_message(LOG_ERROR "ERROR: install_configuration_table() failed\n");
    return status;
  }
  if (!has_lpae()) {
    log_message(LOG_ERROR "ERROR: This LPAE kernel is not supported by your CPU\n");
    remove_table_and_free(cpu_state_table_guid, record);
    return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

void record_cpu_state_at_exit() {
  record->exit_cpsr = read_cpsr();
  record->exit_sctlr = control_register(record->exit_cpsr);
}

}  // namespace efi
