/*
 * Plays the UEFI firmware to the stub inside a test process and books what the stub does with it.
 * The constructor makes the object the current one, resets the stub's variables and fills the
 * service tables with functions that find their way back through `firmware()`. Services report to
 * `enter`, which logs the call and hands out planned failures, while `require` collects breaches
 * of the rules without stopping the run. `boot` runs the stub's entry point and takes a thrown
 * `hand_over` for success; the tests then look at the tables, messages, faults and allocations
 * left behind. `map_key` changes along with memory and tables, and `exit_boot_services` refuses a
 * stale one.
 */
#include "tests/fake_firmware/firmware.h"

#include <tuple>
#include <utility>

#include "efi/display/request.h"
#include "efi/entry.h"
#include "efi/files/volumes.h"
#include "efi/firmware/console.h"
#include "efi/firmware/services.h"
#include "efi/options/settings.h"

namespace {

fake_firmware* current = nullptr;

// Undoes what an earlier test left in the stub's globals. The static copy is taken on the first
// call only, so the first `fake_firmware` must be constructed before any stub code changes them. A
// global that is missing from the list carries its value over into the next test.
void reload_stub_variables() {
  using namespace efi;
  auto variables = std::tie(console_log_threshold, opt_noinitrd, opt_novamap, opt_disable_pci_dma,
                            opt_reserved_flag, display_mode_request, path_from_text_protocol_ptr);
  // The lambda takes its arguments by value, so this tuple holds copies, whereas `variables` holds
  // references. The assignment below thus writes to the globals themselves.
  static const auto as_loaded =
      std::apply([](auto... values) { return std::tuple(values...); }, variables);
  variables = as_loaded;
}

EFI_STATUS get_memory_map(UINTN* size, void* buffer, UINTN* key, UINTN* descriptor_size,
                          uint32_t* version) {
  ENTER("GetMemoryMap");
  bytes map;
  for (const EFI_MEMORY_DESCRIPTOR& range : firmware().memory.map()) {
    // Each entry has 40 bytes of fields and 8 of filler, which makes `DESCRIPTOR_BYTES`, 48. A
    // stub that steps by the size of its own struct instead of the reported one soon reads filler.
    map = join({map, words({range.Type, 0}), le(range.PhysicalStart), le(range.VirtualStart),
                le(range.NumberOfPages), le(range.Attribute), bytes(8, 0xee)});
  }
  *key = firmware().memory.map_key;
  *descriptor_size = fake_memory::DESCRIPTOR_BYTES;
  *version = 1;
  // Comes last, so the key and the descriptor size are set even when the buffer is too small.
  return deliver(map, size, buffer);
}

// A release that is planned to fail still releases: there is nothing else the stub could do.
void connect_memory(EFI_BOOT_SERVICES& services) {
  services.GetMemoryMap = get_memory_map;
  services.AllocatePages = [](EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, UINTN pages,
                              EFI_PHYSICAL_ADDRESS* address) {
    ENTER("AllocatePages");
    firmware().require(type == EfiLoaderData, "pages of another type");
    // `*address` is input as well as output: the wanted place or the upper limit goes in, the
    // place found comes out.
    return firmware().memory.allocate_pages(how, uint64_t{pages} * EFI_PAGE_SIZE, *address);
  };
  services.FreePages = [](EFI_PHYSICAL_ADDRESS address, UINTN pages) {
    firmware().require(firmware().memory.free_pages(address, uint64_t{pages} * EFI_PAGE_SIZE),
                       "FreePages of what is not allocated");
    return firmware().enter("FreePages");
  };
  services.AllocatePool = [](EFI_MEMORY_TYPE type, UINTN size, void** block) {
    ENTER("AllocatePool");
    *block = firmware().memory.allocate_pool(type, size);
    return *block != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  };
  services.FreePool = [](void* block) {
    const std::span tables(firmware().system.ConfigurationTable,
                           firmware().system.NumberOfTableEntries);
    // A table that is still installed would leave the kernel a dangling pointer, so freeing it is
    // a fault even though the block itself is allocated.
    firmware().require(
        std::ranges::count(tables, block, &EFI_CONFIGURATION_TABLE::VendorTable) == 0,
        "FreePool of an installed table");
    firmware().require(firmware().memory.free_pool(block), "FreePool of what is not allocated");
    return firmware().enter("FreePool");
  };
  services.InstallConfigurationTable = [](const EFI_GUID* guid, void* table) {
    const EFI_STATUS planned = firmware().enter("InstallConfigurationTable");
    // A planned failure prevents an installation but not a removal (a null table), in keeping with
    // the rule for releases above.
    if (planned != EFI_SUCCESS && table != nullptr) return planned;
    firmware().install_table(bytes_of(guid), table);
    return planned;
  };
}

EFI_STATUS exit_boot_services(EFI_HANDLE image, UINTN key) {
  ENTER("ExitBootServices");
  firmware().require(image == &firmware().handles.front(), "exit with another handle");
  // The key is stale once anything has changed the map since `GetMemoryMap`, be it an allocation
  // or a line of output. `exited` then stays false, and the stub may fetch the map again and
  // retry.
  if (key != firmware().memory.map_key) return EFI_INVALID_PARAMETER;
  firmware().exited = true;
  return EFI_SUCCESS;
}

EFI_STATUS set_virtual_address_map(UINTN size, UINTN descriptor_size, uint32_t version, void* map) {
  ENTER("SetVirtualAddressMap");
  firmware().require(descriptor_size == fake_memory::DESCRIPTOR_BYTES && version == 1,
                     "a virtual map of another format");
  // Kept as raw bytes, for a test to take apart.
  firmware().virtual_map = bytes_at(map, size);
  return EFI_SUCCESS;
}

EFI_STATUS output_string(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* /*console*/, const char16_t* text) {
  // Stored before `enter`, so the text is there even if the call is planned to fail.
  firmware().console.emplace_back(text);
  ++firmware().memory.map_key;  // a real console may allocate
  return firmware().enter("OutputString");
}

}  // namespace

// Needs a constructed `fake_firmware`; there is no check for null.
fake_firmware& firmware() {
  return *current;
}

EFI_STATUS deliver(const bytes& data, UINTN* size, void* buffer) {
  // `*size` receives the full size while the comparison uses the old one. With 96 bytes of data, a
  // size of 0 becomes 96 and the call fails without touching the buffer, which may then be null; a
  // size of 4096 also becomes 96, and the data is copied.
  if (std::exchange(*size, static_cast<UINTN>(data.size())) < data.size()) {
    return EFI_BUFFER_TOO_SMALL;
  }
  std::ranges::copy(data, static_cast<uint8_t*>(buffer));
  return EFI_SUCCESS;
}

fake_firmware::fake_firmware() {
  // Has to come first, because what follows, and every device constructed later, goes through
  // `firmware()`.
  current = this;
  reload_stub_variables();
  // Lets tests call the stub's functions directly, without `boot`.
  efi::firmware_system_table = &system;

  connect_memory(boot_services_);
  connect_protocol_database(boot_services_);
  connect_variables(runtime_services_);
  boot_services_.ExitBootServices = exit_boot_services;
  boot_services_.Stall = [](UINTN time) {
    return firmware().enter("Stall " + std::to_string(time));
  };
  runtime_services_.SetVirtualAddressMap = set_virtual_address_map;
  text_output_.OutputString = output_string;

  system.Hdr.Signature = number_at<uint64_t>(bytes_of("IBI SYST"), 0);
  system.BootServices = &boot_services_;
  system.RuntimeServices = &runtime_services_;
  system.ConOut = &text_output_;
  // The order counts: `exit_boot_services` and `boot` take the front handle for the image's.
  add_handle("5b1b31a1-9562-11d2-8e3f-00a0c969723b", &image);
  image.DeviceHandle = &handles.emplace_back();
}

void fake_firmware::set_load_options(std::u16string_view text) {
  // The size is in bytes, two for each character, and no terminator is added.
  set_raw_load_options(bytes_at(text.data(), 2 * text.size()));
}

void fake_firmware::set_raw_load_options(const bytes& options) {
  load_options_ = bytes(options);  // of the exact size, for ASan
  image.LoadOptions = load_options_.data();
  image.LoadOptionsSize = static_cast<uint32_t>(options.size());
}

// The reference stays valid when more handles follow, as a deque does not move its elements when
// it grows at the end.
fake_handle& fake_firmware::add_handle(const char* guid, void* protocol) {
  return handles.emplace_back(fake_handle{{{guid_bytes(guid), protocol}}});
}

uint8_t* fake_firmware::add_pool(const bytes& content) {
  auto* block = static_cast<uint8_t*>(
      memory.allocate_pool(EfiACPIReclaimMemory, static_cast<uint32_t>(content.size())));
  std::ranges::copy(content, block);
  // Marks the block as known, so that `take_allocations` passes over it.
  accounted_.insert(efi::address_of(block));
  return block;
}

void fake_firmware::add_table(const char* guid, const bytes& content) {
  install_table(guid_bytes(guid), add_pool(content));
}

void fake_firmware::add_variable(const std::u16string& name, const char* vendor,
                                 const fake_variable& variable) {
  variables[{name, guid_bytes(vendor)}] = variable;
}

// An entry with the same GUID is dropped first, so a new table replaces the old one. A null table
// only removes, and it is a fault if there was nothing to remove.
void fake_firmware::install_table(const bytes& guid, void* table) {
  const size_t removed = std::erase_if(
      tables_, [&](const auto& entry) { return bytes_of(&entry.VendorGuid) == guid; });
  require(table != nullptr || removed != 0, "removal of a table that is not installed");
  if (table != nullptr) tables_.push_back({number_at<EFI_GUID>(guid, 0), table});
  // Has to be refreshed each time, since the vector may have moved its entries.
  system.ConfigurationTable = tables_.data();
  system.NumberOfTableEntries = static_cast<UINTN>(tables_.size());
  ++memory.map_key;
}

// Queues `skip` successes and then the failure: with a `skip` of 2, the third call fails. Further
// plans for the same service line up behind.
void fake_firmware::fail(const std::string& service, EFI_STATUS status, size_t skip) {
  planned_[service].insert(planned_[service].end(), skip, EFI_SUCCESS);
  planned_[service].push_back(status);
}

EFI_STATUS fake_firmware::enter(const std::string& service) {
  // `SetVirtualAddressMap` is the one service that belongs after the exit; any other call there,
  // or that one before it, is a fault.
  require(exited == (service == "SetVirtualAddressMap"),
          service + " on the wrong side of the exit");
  // The hook runs before the plan is read, so it can still call `fail` for this very call.
  if (before.contains(service)) before[service]();
  calls.push_back(service);
  // The call is already in the log, so its index is the size less one. This failure leaves the
  // service's own plan untouched.
  if (failing_call == calls.size() - 1) return DEVICE_ERROR;

  std::deque<EFI_STATUS>& plan = planned_[service];
  if (plan.empty()) return EFI_SUCCESS;
  const EFI_STATUS status = plan.front();
  plan.pop_front();
  return status;
}

// Only takes note: the caller carries on, so one run can gather several faults.
void fake_firmware::require(bool condition, const std::string& fault) {
  if (!condition) faults.push_back(fault);
}

// Clears the stub's table pointer first, so that the entry point has to set it from its argument.
// The hand-over arrives as an exception that unwinds the stub. An ordinary return must carry an
// error and come before the exit, for after it there is no firmware to return to.
EFI_STATUS fake_firmware::boot() {
  efi::firmware_system_table = nullptr;
  try {
    const EFI_STATUS status = efi::firmware_entry(&handles.front(), &system);
    require(status != EFI_SUCCESS && !exited, "a return that is no failure before the exit");
    return status;
  } catch (const hand_over& arguments) {
    require(exited && stack_guard_bound, "a hand-over too early");
    handed_over = arguments;
    return EFI_SUCCESS;
  }
}

void* fake_firmware::table_address(const char* guid) const {
  for (const EFI_CONFIGURATION_TABLE& entry : tables_) {
    if (bytes_of(&entry.VendorGuid) == guid_bytes(guid)) return entry.VendorTable;
  }
  return nullptr;
}

std::optional<bytes> fake_firmware::table(const char* guid) const {
  void* address = table_address(guid);
  if (address == nullptr) return std::nullopt;
  // The length comes from the pool's books, so `at` throws if the table is not the start of a
  // block that is still allocated.
  return bytes_at(address, memory.pool.at(address).size);
}

EFI_MEMORY_TYPE fake_firmware::table_type(const char* guid) const {
  // Throws if no such table is installed, because null is not in the pool.
  return memory.pool.at(table_address(guid)).type;
}

size_t fake_firmware::count(const std::string& service) const {
  return static_cast<size_t>(std::ranges::count(calls, service));
}

bytes fake_firmware::kernel_tree() const {
  // Throws if there was no hand-over.
  return bytes_at(handed_over.value().tree, handed_over.value().tree_bytes);
}

std::string fake_firmware::take_messages() {
  std::string text;
  for (const std::u16string& piece : std::exchange(console, {})) {
    // Each 16-bit unit is cut down to a `char`, which only suits ASCII text.
    text.append(piece.begin(), piece.end());
  }
  std::erase(text, '\r');
  return text;
}

// `accounted_` holds the addresses that are already explained. Installed tables and the initrd go
// in first; whatever `insert` then finds new is reported, and remembered for later calls.
std::vector<std::string> fake_firmware::take_allocations() {
  for (const EFI_CONFIGURATION_TABLE& entry : tables_) {
    accounted_.insert(efi::address_of(entry.VendorTable));
  }
  if (const auto initrd = table(INITRD_TABLE)) accounted_.insert(number_at(*initrd, 0));

  std::vector<std::string> held;
  for (const auto& [address, size] : memory.pages) {
    if (accounted_.insert(address).second) {
      held.push_back("pages " + hex(address) + "+" + hex(size));
    }
  }
  for (const auto& [address, block] : memory.pool) {
    if (accounted_.insert(efi::address_of(address)).second) {
      held.push_back("pool " + hex(block.size));
    }
  }
  // A plain count, not remembered like the addresses, so it is told again at each call until it is
  // back to 0.
  if (open_objects != 0) held.emplace_back("an open file or event");
  return held;
}
