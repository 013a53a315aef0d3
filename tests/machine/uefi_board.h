// A board under real UEFI firmware, and the view that a kernel has of what the stub leaves it.
#pragma once

#include <optional>

#include "tests/machine/kernel_entry.h"
#include "tests/support/guids.h"

enum class firmware_kind { edk2, u_boot, u_boot_in_hyp };

void PrintTo(firmware_kind kind, std::ostream* out);

struct memory_region {
  uint32_t type;
  uint64_t physical;
  uint64_t virtual_address;
  uint64_t size;
  bool runtime;
};

class uefi_board : public machine {
 public:
  explicit uefi_board(firmware_kind kind);

  void add_tpm();

  // The file, filled up with zeros, becomes the flash chip in which firmware keeps its variables.
  void add_flash(const path& file);

  // Puts a file on the FAT volume that the image is started from. EDK2 has such a volume only if
  // there is a file for it, and then takes longer, as it goes through its shell.
  void add_file(const path& name, const bytes& content);

  // Gives EDK2 an application to go on to if it refuses the image, which then is not on the volume.
  void add_fallback(const bytes& application);

  // Runs the image with these load options until the board powers off.
  void start(const bytes& image_file, const std::string& options);

  // The same for an image whose kernel must start.
  void boot(const boot_image& image, const std::string& options);

  // What the kernel finds from its r2 on.
  [[nodiscard]] bytes tree() const;
  [[nodiscard]] std::vector<memory_region> memory_map() const;
  [[nodiscard]] uint32_t type_at(uint64_t address) const;
  [[nodiscard]] std::optional<uint32_t> table(const char* guid) const;
  [[nodiscard]] uint32_t word_at(uint32_t address) const;
  [[nodiscard]] bytes initrd() const;

 private:
  void prepare_edk2(const path& image, const std::string& options);
  void prepare_u_boot(const std::string& options);
  [[nodiscard]] uint32_t to_physical(uint32_t virtual_address) const;

  firmware_kind kind_;
  bool has_volume_ = false;
  bool has_fallback_ = false;
};
