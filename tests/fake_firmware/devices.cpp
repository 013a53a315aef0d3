/*
 * Lets the stub meet a display, a keyboard, a random number source, PCI devices and a memory
 * attribute service without hardware. Each device derives from its UEFI protocol struct, so the
 * protocol pointer that comes back with a call is cast to the device and leads to its state. The
 * constructors fill in the function pointers and register the device's own address with
 * `firmware()`. A `fake_firmware` must therefore exist first, and a device must not move
 * afterwards.
 */
#include "tests/fake_firmware/devices.h"

namespace {

// The description goes into a fresh pool block that the caller has to free, or `take_allocations`
// will list it. A mode number beyond the list makes `at` throw.
EFI_STATUS query_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL* display, uint32_t number, UINTN* size,
                      graphics_mode** mode) {
  ENTER("QueryMode");
  *size = sizeof **mode;
  *mode = static_cast<graphics_mode*>(firmware().memory.allocate_pool(EfiLoaderData, *size));
  **mode = static_cast<fake_display*>(display)->modes.at(number);
  return EFI_SUCCESS;
}

EFI_STATUS set_mode(EFI_GRAPHICS_OUTPUT_PROTOCOL* protocol, uint32_t number) {
  ENTER("SetMode");
  auto& display = *static_cast<fake_display*>(protocol);
  display.current.Mode = number;
  // Points into `modes`, so that vector must not grow or shrink once a mode is set.
  display.current.Info = &display.modes.at(number);
  return EFI_SUCCESS;
}

// The keyboard's address is its event, and that of its `timer` the timer's.
void connect_events(EFI_BOOT_SERVICES& services) {
  // There is one `timer` per keyboard, so every event created here is that same address.
  // `open_objects` goes up only when the call succeeds, and `CloseEvent` takes it down again.
  services.CreateEvent = [](uint32_t type, UINTN, void*, void*, EFI_EVENT* event) {
    ENTER("CreateEvent");
    firmware().require(type == 0x80000000, "an event that is no timer");
    *event = &static_cast<fake_keyboard*>(firmware().system.ConIn)->timer;
    ++firmware().open_objects;
    return EFI_SUCCESS;
  };
  services.SetTimer = [](EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t time) {
    ENTER("SetTimer");
    firmware().require(type == 2, "a timer that is not relative");
    *static_cast<uint64_t*>(event) = time;
    return EFI_SUCCESS;
  };
  // Nothing waits here: `key_comes` decides at once which event counts as signalled. If the caller
  // did not list that event, `find` ends at `count`, which is booked as a fault because real
  // firmware would hang.
  services.WaitForEvent = [](UINTN count, const EFI_EVENT* events, UINTN* index) {
    ENTER("WaitForEvent");
    auto* keyboard = static_cast<fake_keyboard*>(firmware().system.ConIn);
    const void* signalled = keyboard->key_comes ? keyboard->WaitForKey : &keyboard->timer;
    *index = static_cast<UINTN>(std::find(events, events + count, signalled) - events);
    firmware().require(*index < count, "a wait without end");
    return EFI_SUCCESS;
  };
  services.CloseEvent = [](EFI_EVENT) {
    // Counted before `enter`, so that a close which is planned to fail still closes.
    --firmware().open_objects;
    return firmware().enter("CloseEvent");
  };
}

// Returns a reference into the device's map, so reads and writes share one store. Offsets other
// than those the constructor entered make `at` throw.
uint16_t& pci_register(EFI_PCI_IO_PROTOCOL* device, EFI_PCI_IO_PROTOCOL_WIDTH width,
                       uint32_t offset, UINTN count) {
  firmware().require(width == 1 && count == 1, "an access that is not of 16 bits");
  return static_cast<fake_pci_device*>(device)->registers.at(offset);
}

EFI_STATUS note_request(EFI_MEMORY_ATTRIBUTE_PROTOCOL* protocol, const std::string& verb,
                        uint64_t address, uint64_t size, uint64_t attributes) {
  // Written down before `enter`, so a request that is planned to fail is listed too.
  static_cast<fake_memory_attributes*>(protocol)->requests +=
      verb + " " + hex(address) + "+" + hex(size) + ":" + hex(attributes) + " ";
  return firmware().enter("MemoryAttributes");
}

}  // namespace

// The last field is the line length in pixels: a width of 640 gives lines of 648, so code that
// takes the width for the line length goes wrong visibly.
graphics_mode make_mode(uint32_t width, uint32_t height, int32_t format, EFI_PIXEL_BITMASK masks) {
  return {0, width, height, EFI_GRAPHICS_PIXEL_FORMAT{format}, masks, width + 8};
}

// `modes` is declared before `current` and so is initialised first; `current` relies on that for
// the mode count and the pointer to mode 0.
fake_display::fake_display(std::vector<graphics_mode> all_modes, bool shows_console)
    : EFI_GRAPHICS_OUTPUT_PROTOCOL{query_mode, set_mode, nullptr, &current},
      modes(std::move(all_modes)),
      current{static_cast<uint32_t>(modes.size()), 0, modes.data(), sizeof(graphics_mode),
              0xe0000000} {
  fake_handle& handle = firmware().add_handle("9042a9de-23dc-4a38-96fb-7aded080516a", this);
  // Only the presence of this GUID tells: a search finds the handle, but the interface it yields
  // is null.
  if (shows_console) handle.protocols[guid_bytes("d3b36f2c-d551-11d4-9a46-0090273fc14d")] = nullptr;
}

fake_keyboard::fake_keyboard() {
  ReadKeyStroke = [](EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY* key) {
    *key = {0, u'x'};
    return firmware().enter("ReadKeyStroke");
  };
  // The event is the keyboard's own address, which differs from that of `timer` because the base's
  // members lie before it. `WaitForEvent` tells the two apart by address alone.
  WaitForKey = this;
  firmware().system.ConIn = this;
  // The event services reach the keyboard through `ConIn`, and they are null until a keyboard has
  // been constructed.
  connect_events(*firmware().system.BootServices);
}

fake_rng::fake_rng() {
  GetRNG = [](EFI_RNG_PROTOCOL*, const EFI_GUID* algorithm, UINTN size, uint8_t* buffer) {
    ENTER("GetRNG");
    firmware().require(
        algorithm == nullptr ||
            bytes_of(algorithm) == guid_bytes("e43176d7-b6e8-4827-b784-7ffdc4b68561"),
        "an unknown algorithm");
    // An unknown algorithm is booked as a fault but still gets the 0x11 bytes, since `require`
    // does not stop the call.
    std::fill_n(buffer, size, algorithm != nullptr ? 0x11 : 0x22);
    return EFI_SUCCESS;
  };
  firmware().add_handle("3152bca5-eade-433d-862e-c01cdc291f44", this);
}

// Only offsets 0x04 and 0x0a exist. `handle` can be a reference because adding to the deque of
// handles leaves its elements in place.
fake_pci_device::fake_pci_device(uint32_t on_bus, uint16_t class_code, uint16_t command)
    : bus(on_bus),
      registers{{0x04, command}, {0x0a, class_code}},
      handle(firmware().add_handle("4cf5b200-68b8-4ca5-9eec-b23e3f50029a", this)) {
  // Segment, slot and function are the same for all devices; the bus number alone tells them
  // apart.
  GetLocation = [](EFI_PCI_IO_PROTOCOL* device, UINTN* segment, UINTN* bus_number, UINTN* slot,
                   UINTN* function) {
    ENTER("GetLocation");
    *segment = *slot = *function = 1;
    *bus_number = static_cast<fake_pci_device*>(device)->bus;
    return EFI_SUCCESS;
  };
  Pci.Read = [](EFI_PCI_IO_PROTOCOL* device, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                UINTN count, void* value) {
    ENTER("Pci.Read");
    *static_cast<uint16_t*>(value) = pci_register(device, width, offset, count);
    return EFI_SUCCESS;
  };
  Pci.Write = [](EFI_PCI_IO_PROTOCOL* device, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                 UINTN count, void* value) {
    ENTER("Pci.Write");
    pci_register(device, width, offset, count) = *static_cast<uint16_t*>(value);
    return EFI_SUCCESS;
  };
}

fake_memory_attributes::fake_memory_attributes(uint64_t of_the_image) : attributes(of_the_image) {
  // The answer is the same for whatever range is asked. Setting and clearing are only noted and do
  // not change `attributes`, so a later query still gives the value from the constructor.
  GetMemoryAttributes = [](auto* protocol, uint64_t address, uint64_t size, uint64_t* result) {
    *result = static_cast<fake_memory_attributes*>(protocol)->attributes;
    return note_request(protocol, "get", address, size, *result);
  };
  SetMemoryAttributes = [](auto* protocol, uint64_t address, uint64_t size, uint64_t bits) {
    return note_request(protocol, "set", address, size, bits);
  };
  ClearMemoryAttributes = [](auto* protocol, uint64_t address, uint64_t size, uint64_t bits) {
    return note_request(protocol, "clear", address, size, bits);
  };
  firmware().add_handle("f4560cf6-40ec-4b4a-a192-bf1d57d0b189", this);
}
