// A UEFI firmware for the host, for the failures that real firmware will not produce. While one
// exists it is the stub's firmware, and the stub's variables start as in a freshly loaded image.
// Devices are added to it by constructing them: see devices.h, storage.h and tpm.h.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "efi/uefi/loaded_image.h"
#include "efi/uefi/system_table.h"
#include "tests/fake_firmware/memory.h"
#include "tests/support/guids.h"

constexpr EFI_STATUS DEVICE_ERROR{0x80000007};

// What a handle stands for.
struct fake_handle {
  std::map<bytes, void*> protocols;  // by GUID
  bytes path = {};                   // without its end node
  bool connected = true;
};

struct fake_variable {
  bytes value;
  uint32_t attributes = 0;
};

// The arguments of firmware_handover_entry, which on the host throws them.
struct hand_over {
  uint32_t kernel_address;
  const void* tree;
  uint32_t tree_bytes;
};

class fake_firmware {
 public:
  fake_firmware();
  fake_firmware(const fake_firmware&) = delete;
  fake_firmware& operator=(const fake_firmware&) = delete;

  // Setting the scene.
  void set_load_options(std::u16string_view text);
  void set_raw_load_options(const bytes& options);
  fake_handle& add_handle(const char* guid, void* protocol);
  uint8_t* add_pool(const bytes& content);  // the firmware's own, so never a leak
  void add_table(const char* guid, const bytes& content);
  void add_variable(const std::u16string& name, const char* vendor, const fake_variable& variable);

  // Lets the service's next call fail, or the one after `skip` good ones.
  void fail(const std::string& service, EFI_STATUS status = DEVICE_ERROR, size_t skip = 0);

  // Runs firmware_entry. The result is EFI_SUCCESS exactly if it has handed over.
  EFI_STATUS boot();

  // Looking at the outcome.
  [[nodiscard]] std::optional<bytes> table(const char* guid) const;
  [[nodiscard]] EFI_MEMORY_TYPE table_type(const char* guid) const;
  [[nodiscard]] size_t count(const std::string& service) const;
  [[nodiscard]] bytes kernel_tree() const;
  std::string take_messages();  // as 8-bit text, without carriage returns

  // What the stub holds besides its tables and the initrd, such as "pool 1c" and "pages
  // 40003000+2000". Each allocation is told only once.
  std::vector<std::string> take_allocations();

  // For the fake services: books a call, and returns the failure that is planned for it, if any.
  EFI_STATUS enter(const std::string& service);
  void require(bool condition, const std::string& fault);
  void install_table(const bytes& guid, void* table);

  fake_memory memory;
  EFI_SYSTEM_TABLE system = {};
  EFI_LOADED_IMAGE_PROTOCOL image = {};
  std::deque<fake_handle> handles;  // the first is the image's, the second its device's
  std::map<std::pair<std::u16string, bytes>, fake_variable> variables;
  uint32_t cpsr = 0x600001d3;
  uint32_t sctlr = 0x00c5187d;
  uint32_t hsctlr = 0x30c51878;
  uint32_t mmfr0 = 0x10201105;

  std::optional<size_t> failing_call;                   // counted from 0 over all services
  std::map<std::string, std::function<void()>> before;  // run at each call of that service

  std::vector<std::string> calls;
  std::vector<std::string> faults;  // breaches of the rules, such as a double free
  std::vector<std::u16string> console;
  int open_objects = 0;  // files and events
  bool exited = false;
  bool stack_guard_bound = false;
  std::optional<bytes> virtual_map;
  std::optional<hand_over> handed_over;

 private:
  [[nodiscard]] void* table_address(const char* guid) const;

  EFI_BOOT_SERVICES boot_services_ = {};
  EFI_RUNTIME_SERVICES runtime_services_ = {};
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL text_output_ = {};
  std::vector<EFI_CONFIGURATION_TABLE> tables_;
  std::map<std::string, std::deque<EFI_STATUS>> planned_;
  std::set<uint64_t> accounted_;
  bytes load_options_;
};

// The one that exists.
fake_firmware& firmware();

// The usual opening of a fake service.
#define ENTER(service) \
  if (const EFI_STATUS planned = firmware().enter(service); planned != EFI_SUCCESS) return planned

inline bytes bytes_of(const EFI_GUID* guid) {
  return bytes_at(guid, sizeof *guid);
}

// Answers a call that asks for data of unknown size.
EFI_STATUS deliver(const bytes& data, UINTN* size, void* buffer);

// The parts of the firmware that have files of their own.
void connect_protocol_database(EFI_BOOT_SERVICES& services);
void connect_variables(EFI_RUNTIME_SERVICES& services);
