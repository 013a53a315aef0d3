#include "efi/display/info_table.h"

#include "efi/display/modes.h"
#include "efi/firmware/configuration_tables.h"
#include "efi/firmware/services.h"

namespace efi {

// The kernel reads this. The gaps stay zero.
// NOLINTBEGIN(readability-magic-numbers)
struct [[gnu::packed]] display_info_record {
  uint8_t gap_00[15];
  uint8_t display_type;
  uint8_t gap_10[2];
  uint16_t width;
  uint16_t height;
  uint16_t bits_per_pixel;
  uint32_t base_low;
  uint32_t framebuffer_bytes;
  uint8_t gap_20[4];
  uint16_t line_bytes;
  uint8_t red_width, red_shift;
  uint8_t green_width, green_shift;
  uint8_t blue_width, blue_shift;
  uint8_t reserved_width, reserved_shift;
  uint8_t gap_2e[4];
  uint16_t fixed_one;
  uint8_t gap_34[2];
  uint32_t flags;
  uint32_t base_high;
  uint8_t gap_3e[2];
};
static_assert(offsetof(display_info_record, width) == 0x12);
static_assert(offsetof(display_info_record, line_bytes) == 0x24);
static_assert(offsetof(display_info_record, flags) == 0x36);
static_assert(sizeof(display_info_record) == 0x40);
// NOLINTEND(readability-magic-numbers)

namespace {

constexpr EFI_GUID display_info_table_guid = {
    0xe03fc20a, 0x85dc, 0x406e, {0xb9, 0x0e, 0x4a, 0xb5, 0x02, 0x37, 0x1d, 0x95}};

constexpr uint8_t DISPLAY_TYPE_UEFI_FRAMEBUFFER = 0x70;
constexpr uint32_t DISPLAY_FLAG_FILLED = 1 << 0;
constexpr uint32_t DISPLAY_FLAG_BASE_HIGH = 1 << 1;

constexpr EFI_PIXEL_BITMASK RGB_MASKS = {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000};
constexpr EFI_PIXEL_BITMASK BGR_MASKS = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};

const EFI_PIXEL_BITMASK& masks_of(const mode_information& mode) {
  if (mode.PixelFormat == PixelBitMask) return mode.PixelInformation;
  return mode.PixelFormat == PixelRedGreenBlueReserved8BitPerColor ? RGB_MASKS : BGR_MASKS;
}

void describe_pixels(display_info_record& record, const EFI_PIXEL_BITMASK& masks) {
  mask_shift_and_width(masks.RedMask, record.red_shift, record.red_width);
  mask_shift_and_width(masks.GreenMask, record.green_shift, record.green_width);
  mask_shift_and_width(masks.BlueMask, record.blue_shift, record.blue_width);
  mask_shift_and_width(masks.ReservedMask, record.reserved_shift, record.reserved_width);
  record.bits_per_pixel = static_cast<uint16_t>(record.red_width + record.green_width +
                                                record.blue_width + record.reserved_width);
}

}  // namespace

display_info_record* create_display_info_table() {
  display_info_record* record = nullptr;
  if (allocate_pool(EfiACPIReclaimMemory, sizeof *record, record) != EFI_SUCCESS) return nullptr;

  *record = {};
  return install_table_or_free(display_info_table_guid, record) == EFI_SUCCESS ? record : nullptr;
}

void describe_current_mode(display_info_record& record,
                           const EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE& current) {
  const mode_information& mode = *current.Info;
  record.display_type = DISPLAY_TYPE_UEFI_FRAMEBUFFER;
  record.fixed_one = 1;
  record.width = static_cast<uint16_t>(mode.HorizontalResolution);
  record.height = static_cast<uint16_t>(mode.VerticalResolution);

  describe_pixels(record, masks_of(mode));
  record.line_bytes = static_cast<uint16_t>(mode.PixelsPerScanLine * record.bits_per_pixel / 8);
  record.framebuffer_bytes = uint32_t{record.line_bytes} * record.height;

  record.base_low = static_cast<uint32_t>(current.FrameBufferBase);
  record.base_high = static_cast<uint32_t>(current.FrameBufferBase >> 32);
  record.flags = DISPLAY_FLAG_FILLED | (record.base_high != 0 ? DISPLAY_FLAG_BASE_HIGH : 0);
}

void remove_display_info_table(display_info_record* record) {
  if (record != nullptr) remove_table_and_free(display_info_table_guid, record);
}

}  // namespace efi
