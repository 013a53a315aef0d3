// The fake firmware's smaller devices.
#pragma once

#include "efi/uefi/graphics_output.h"
#include "efi/uefi/memory_attribute.h"
#include "efi/uefi/pci_io.h"
#include "efi/uefi/rng.h"
#include "tests/fake_firmware/firmware.h"

using graphics_mode = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

// Its lines are 8 pixels longer than what is seen of them.
graphics_mode make_mode(uint32_t width, uint32_t height, int32_t format,
                        EFI_PIXEL_BITMASK masks = {});

// Starts in mode 0.
struct fake_display : EFI_GRAPHICS_OUTPUT_PROTOCOL {
  explicit fake_display(std::vector<graphics_mode> all_modes, bool shows_console = false);

  std::vector<graphics_mode> modes;
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE current;
};

// Brings the event services along.
struct fake_keyboard : EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  fake_keyboard();

  bool key_comes = false;
  uint64_t timer = 0;  // what it was set to
};

// Gives bytes of 0x11 for the raw algorithm, and of 0x22 for the default one.
struct fake_rng : EFI_RNG_PROTOCOL {
  fake_rng();
};

struct fake_pci_device : EFI_PCI_IO_PROTOCOL {
  fake_pci_device(uint32_t on_bus, uint16_t class_code, uint16_t command);

  uint32_t bus;
  std::map<uint32_t, uint16_t> registers;
  fake_handle& handle;
};

struct fake_memory_attributes : EFI_MEMORY_ATTRIBUTE_PROTOCOL {
  explicit fake_memory_attributes(uint64_t of_the_image);

  uint64_t attributes;
  std::string requests;  // such as "set 1000+200:4000 "
};
