/*
 * Plays the firmware's file services from memory. Each constructor fills in the function pointers
 * of its protocol and registers the object itself as a handle, so the callbacks get the protocol
 * pointer back and cast it down to the fake object to reach its data. Opened files are small heap
 * objects that hold a name and a position, while the content stays in the volume's map. open_on
 * counts them up and close counts them down in open_objects, which shows a caller that leaves one
 * open.
 */
#include "tests/fake_firmware/storage.h"

namespace {

constexpr const char* FILE_SYSTEM_PROTOCOL = "964e5b22-6459-11d2-8e39-00a0c969723b";
constexpr size_t READ_MAX_BYTES = 1000;

// The length field counts the four header bytes too, so one byte of data gives a node of length 5.
bytes path_node(uint8_t type, uint8_t subtype, const bytes& data) {
  return join({{type, subtype}, le(static_cast<uint16_t>(4 + data.size())), data});
}

// Of an odd length, so that the next node is not aligned.
bytes volume_node(uint8_t number) {
  return path_node(1, 1, {number});
}

// The added two bytes are the closing zero unit: u"ab" gives six bytes.
bytes terminated(const std::u16string& text) {
  return bytes_at(text.c_str(), 2 * text.size() + 2);
}

// A file, or with an empty name the root.
struct open_file : EFI_FILE_PROTOCOL {
  fake_volume* volume;
  std::u16string name;
  size_t position;
};

EFI_FILE_PROTOCOL* open_on(fake_volume* volume, const std::u16string& name);

EFI_STATUS open(EFI_FILE_PROTOCOL* root, EFI_FILE_PROTOCOL** file, const char16_t* name,
                uint64_t mode, uint64_t attributes) {
  ENTER("Open");
  firmware().require(mode == 1 && attributes == 0, "a file is opened for more than reading");
  fake_volume* volume = static_cast<open_file*>(root)->volume;
  if (!volume->files.contains(name)) return EFI_NOT_FOUND;
  *file = open_on(volume, name);
  return EFI_SUCCESS;
}

// The file is freed and counted off before enter() gives its status, so it is gone even when that
// status is an error.
EFI_STATUS close(EFI_FILE_PROTOCOL* file) {
  delete static_cast<open_file*>(file);
  --firmware().open_objects;
  return firmware().enter("Close");
}

EFI_STATUS read(EFI_FILE_PROTOCOL* protocol, UINTN* size, void* buffer) {
  ENTER("Read");
  auto& file = *static_cast<open_file*>(protocol);
  const bytes& content = file.volume->files.at(file.name).content;
  // A file of 2500 bytes read with room for 4096 comes as 1000, 1000 and 500 bytes, then as 0,
  // which marks its end.
  const size_t count = std::min({size_t{*size}, READ_MAX_BYTES, content.size() - file.position});
  file.position += count;
  return deliver(slice(content, file.position - count, count), size, buffer);
}

EFI_STATUS get_info(EFI_FILE_PROTOCOL* protocol, const EFI_GUID* /*type*/, UINTN* size,
                    void* buffer) {
  ENTER("GetInfo");
  const auto& file = *static_cast<open_file*>(protocol);
  const fake_file& entry = file.volume->files.at(file.name);
  // This is the layout of EFI_FILE_INFO: the file size at offset 8, the attributes at 72 and the
  // name at 80, with the fields between left zero. The size is the claimed one, which a test can
  // set apart from the real length.
  return deliver(join({bytes(8), le(entry.claimed_size), bytes(56), le(entry.attributes),
                       terminated(file.name)}),
                 size, buffer);
}

EFI_FILE_PROTOCOL* open_on(fake_volume* volume, const std::u16string& name) {
  ++firmware().open_objects;
  return new open_file{
      {0, open, close, nullptr, read, nullptr, nullptr, nullptr, get_info}, volume, name, 0};
}

// "1:" becomes a volume node and the end node, 9 bytes in all; "1:name" has a file node between
// them.
EFI_DEVICE_PATH_PROTOCOL* convert_text(const char16_t* units) {
  if (firmware().enter("ConvertTextToDevicePath") != EFI_SUCCESS) return nullptr;

  std::u16string text = units;
  bytes path;
  if (text.size() >= 2 && text[1] == u':') {
    path = volume_node(static_cast<uint8_t>(text[0] - u'0'));
    text.erase(0, 2);
  }
  if (!text.empty()) path = join({path, path_node(4, 4, terminated(text))});
  path = join({path, path_node(0x7f, 0xff, {})});

  void* block = firmware().memory.allocate_pool(EfiLoaderData, static_cast<uint32_t>(path.size()));
  std::ranges::copy(path, static_cast<uint8_t*>(block));
  return static_cast<EFI_DEVICE_PATH_PROTOCOL*>(block);
}

}  // namespace

fake_volume::fake_volume(uint8_t number) {
  OpenVolume = [](EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* volume, EFI_FILE_PROTOCOL** root) {
    ENTER("OpenVolume");
    *root = open_on(static_cast<fake_volume*>(volume), u"");
    return EFI_SUCCESS;
  };
  fake_handle& handle = firmware().add_handle(FILE_SYSTEM_PROTOCOL, this);
  // The same node that convert_text makes from the number, so that a path from text can be matched
  // to this volume.
  handle.path = volume_node(number);
  if (number == 0) firmware().image.DeviceHandle = &handle;
}

fake_path_parser::fake_path_parser() {
  ConvertTextToDevicePath = convert_text;
  firmware().add_handle("05c99a21-c70f-4ad2-8a5f-35df3343f51e", this);
}

fake_initrd_provider::fake_initrd_provider(bytes content) : initrd(std::move(content)) {
  LoadFile = [](EFI_LOAD_FILE2_PROTOCOL* provider, const EFI_DEVICE_PATH_PROTOCOL* path,
                bool boot_policy, UINTN* size, void* buffer) {
    ENTER("LoadFile");
    firmware().require(!boot_policy && bytes_at(path, 4) == path_node(0x7f, 0xff, {}),
                       "LoadFile of something else");
    return deliver(static_cast<fake_initrd_provider*>(provider)->initrd, size, buffer);
  };
  // The provider is known by its path, a vendor media node that carries the GUID.
  firmware().add_handle("4006c0c1-fcb3-403e-996d-4a6c8724e06d", this).path =
      path_node(4, 3, guid_bytes(INITRD_TABLE));
}
