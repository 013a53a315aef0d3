// The virtual addresses at which the kernel will call the runtime services. With opt_novamap they
// are the physical ones, and the firmware is not told.
#pragma once

#include "efi/firmware/memory_map.h"

namespace efi {

constexpr uint64_t RUNTIME_VIRTUAL_BASE = 0x20000000;

// Pool memory for the descriptors of the runtime regions.
struct runtime_map_buffer {
  uint8_t* descriptors;
  memory_map_sizes sizes;
};

// Sets opt_novamap if the firmware says that it cannot take a virtual map.
void check_runtime_properties();

// Must come well before the final memory map, after which nothing can be allocated.
[[nodiscard]] EFI_STATUS alloc_runtime_map_buffer(runtime_map_buffer& buffer);

// Gives each runtime region of the map its virtual address, and copies its descriptor into the
// buffer. False if they do not fit. Calls no firmware.
[[nodiscard]] bool assign_runtime_virtual_addresses(memory_map_record& map,
                                                    const runtime_map_buffer& buffer,
                                                    uint32_t& count);

// After ExitBootServices, hands the buffer to the firmware. If that refuses it, the map tells the
// kernel so by virtual addresses of all ones.
void install_runtime_map(memory_map_record& map, const runtime_map_buffer& buffer, uint32_t count);

}  // namespace efi
