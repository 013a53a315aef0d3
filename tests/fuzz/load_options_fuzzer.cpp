// Any bytes as load options, through a whole boot: the conversion, the options, the file names and
// the graphics requests.
#include <cstdlib>

#include "tests/fake_firmware/full_firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  full_firmware firmware;
  firmware.set_raw_load_options({data, data + size});

  if (firmware.boot() == EFI_SUCCESS) {
    const auto line = property_of(firmware.kernel_tree(), "/chosen", "bootargs");
    if (line && (line->size() > 1024 || line->back() != 0)) std::abort();
  } else if (!firmware.take_allocations().empty()) {
    std::abort();
  }
  if (!firmware.faults.empty() || firmware.open_objects != 0) std::abort();
  return 0;
}
