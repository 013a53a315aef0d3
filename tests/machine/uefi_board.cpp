#include "tests/machine/uefi_board.h"

#include "tests/support/device_tree.h"
#include "tests/support/process.h"

namespace {

constexpr const char* EDK2 = "/usr/share/AAVMF/AAVMF32_CODE.fd";

std::string board_for(firmware_kind kind) {
  return kind == firmware_kind::u_boot_in_hyp ? "virt,highmem=off,virtualization=on"
                                              : "virt,highmem=off";
}

}  // namespace

void PrintTo(firmware_kind kind, std::ostream* out) {
  *out << std::array{"Edk2", "UBoot", "UBootInHyp"}.at(static_cast<size_t>(kind));
}

uefi_board::uefi_board(firmware_kind kind) : machine(board_for(kind), "cortex-a15"), kind_(kind) {
  add_options("-serial stdio");
}

void uefi_board::add_tpm() {
  const std::string socket = shell_word(folder / "tpm.socket");
  output_of("swtpm socket --tpm2 --daemon --terminate --tpmstate dir=" + shell_word(folder / "") +
            " --ctrl type=unixio,path=" + socket);
  add_options("-chardev socket,id=tpm,path=" + socket +
              " -tpmdev emulator,id=tpm,chardev=tpm -device tpm-tis-device,tpmdev=tpm");
}

void uefi_board::add_flash(const path& file) {
  std::filesystem::resize_file(file, 64 * MIB);
  add_options("-drive if=pflash,unit=1,format=raw,file=" + shell_word(file));
}

void uefi_board::add_file(const path& name, const bytes& content) {
  write_file(folder / "volume" / name, content);
  if (std::exchange(has_volume_, true)) return;
  add_options("-drive if=none,id=volume,format=raw,readonly=on,file=fat:" +
              shell_word(folder / "volume") + " -device virtio-blk-pci,drive=volume,addr=1");
}

void uefi_board::add_fallback(const bytes& application) {
  add_file("EFI/BOOT/BOOTARM.EFI", application);
  has_fallback_ = true;
}

void uefi_board::prepare_edk2(const path& image, const std::string& options) {
  add_options("-bios " + shell_word(EDK2) + " -boot menu=on,splash-time=0");
  if (has_volume_ && !has_fallback_) {
    add_file("zerak.efi", read_file(image));
    add_file("startup.nsh", bytes_of("fs0:\\zerak.efi " + options + "\r\nreset -s\r\n"));
  } else {
    add_options("-kernel " + shell_word(image) + " -append " + shell_word(options));
  }
}

// U-Boot takes its commands from the environment at the start of the second flash chip.
void uefi_board::prepare_u_boot(const std::string& options) {
  bytes environment = join(
      {text_value("bootdelay=0"), text_value("bootargs=" + options),
       text_value(
           "bootcmd=virtio scan; load virtio 0 48000000 zerak.efi; bootefi 48000000; poweroff")});
  environment.resize(0x40000 - 4);
  add_flash(folder.put("flash", join({le(reference_crc32(environment)), environment})));
  add_options("-bios " + shell_word(U_BOOT));
}

void uefi_board::start(const bytes& image_file, const std::string& options) {
  if (kind_ == firmware_kind::edk2) {
    prepare_edk2(folder.put("image", image_file), options);
  } else {
    add_file("zerak.efi", image_file);
    prepare_u_boot(options);
  }
  run();
}

void uefi_board::boot(const boot_image& image, const std::string& options) {
  start(image.file, options);
  expect_kernel_entry(*this, image,
                      kind_ == firmware_kind::u_boot_in_hyp ? cpu_mode::hyp : cpu_mode::svc,
                      0xffffffff);
}

uint32_t uefi_board::word_at(uint32_t address) const {
  return number_at(read(address, 4), 0);
}

bytes uefi_board::tree() const {
  return read(report().r2, __builtin_bswap32(word_at(report().r2 + 4)));
}

std::vector<memory_region> uefi_board::memory_map() const {
  const auto property = [&](const std::string& name) {
    return static_cast<uint32_t>(number_of(tree(), "/chosen", ("zerak,uefi-mmap-" + name).c_str()));
  };
  const bytes map = read(property("start"), property("size"));
  const uint32_t step = property("desc-size");
  EXPECT_EQ(property("desc-ver"), 1U);

  std::vector<memory_region> regions;
  for (size_t at = 0; at < map.size(); at += step) {
    const auto field = [&](size_t offset) { return number_at<uint64_t>(map, at + offset); };
    regions.push_back(
        {number_at(map, at), field(8), field(16), field(24) * 0x1000, field(32) >> 63 != 0});
  }
  return regions;
}

uint32_t uefi_board::type_at(uint64_t address) const {
  for (const memory_region& region : memory_map()) {
    if (address - region.physical < region.size) return region.type;
  }
  throw std::runtime_error("the memory map lacks " + hex(address));
}

uint32_t uefi_board::to_physical(uint32_t virtual_address) const {
  for (const memory_region& region : memory_map()) {
    const uint64_t offset = virtual_address - region.virtual_address;
    if (region.runtime && offset < region.size) {
      return static_cast<uint32_t>(region.physical + offset);
    }
  }
  throw std::runtime_error("no runtime region is mapped at " + hex(virtual_address));
}

// The firmware has changed the system table's pointers to the virtual addresses that it was given.
std::optional<uint32_t> uefi_board::table(const char* guid) const {
  const auto system =
      static_cast<uint32_t>(number_of(tree(), "/chosen", "zerak,uefi-system-table"));
  EXPECT_EQ(read(system, 8), bytes_of("IBI SYST"));

  const uint32_t entries = to_physical(word_at(system + 68));
  for (uint32_t i = 0; i < word_at(system + 64); ++i) {
    if (read(entries + 20 * i, 16) == guid_bytes(guid)) return word_at(entries + 20 * i + 16);
  }
  return std::nullopt;
}

bytes uefi_board::initrd() const {
  const uint32_t record = table(INITRD_TABLE).value();
  EXPECT_EQ(type_at(word_at(record)), 2U);
  return read(word_at(record), word_at(record + 4));
}
