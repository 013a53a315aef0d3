#include "efi/options/settings.h"

#include <string.h>

#include "efi/display/request.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/options/command_line.h"
#include "efi/text/characters.h"
#include "efi/text/tokenizer.h"

namespace efi {

bool opt_noinitrd;
bool opt_novamap;
bool opt_disable_pci_dma;
bool opt_reserved_flag;

namespace {

bool same(const char* first, const char* second) {
  return strcmp(first, second) == 0;
}

// The item "nochunk" is accepted too, and changes nothing.
void apply_efi_items(const char* list) {
  if (option_list_contains(list, "novamap")) opt_novamap = true;
  opt_reserved_flag = false;
  if (option_list_contains(list, "disable_early_pci_dma")) opt_disable_pci_dma = true;
  if (option_list_contains(list, "no_disable_early_pci_dma")) opt_disable_pci_dma = false;
  if (option_list_contains(list, "debug")) console_log_threshold = THRESHOLD_DEBUG;
}

// The option "nokaslr" is accepted too, and changes nothing.
void apply_option(const char* name, const char* value) {
  if (same(name, "quiet")) console_log_threshold = THRESHOLD_QUIET;
  if (same(name, "noinitrd")) opt_noinitrd = true;
  if (value == nullptr) return;

  if (same(name, "efi")) apply_efi_items(value);
  if (same(name, "video") && skip_prefix(value, "efifb:")) parse_framebuffer_option(value);
}

}  // namespace

bool reserved_option_flag_clear() {
  return !opt_reserved_flag;
}

EFI_STATUS parse_boot_options(const char* line) {
  if (line == nullptr) return EFI_SUCCESS;

  const auto length = static_cast<uint32_t>(strnlen(line, COMMAND_LINE_MAX_BYTES));
  char* copy = nullptr;
  const EFI_STATUS status = allocate_pool(EfiLoaderData, length + 1, copy);
  if (status != EFI_SUCCESS) return status;
  memcpy(copy, line, length);
  copy[length] = '\0';

  for (char* position = skip_whitespace(copy); *position != '\0';) {
    const char* name = nullptr;
    const char* value = nullptr;
    position = split_next_param(position, name, value);
    if (value == nullptr && same(name, "--")) break;
    apply_option(name, value);
  }
  boot_services().FreePool(copy);
  return EFI_SUCCESS;
}

}  // namespace efi
