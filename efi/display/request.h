// The graphics mode that the command line asks for.
#pragma once

#include <cstdint>

namespace efi {

enum class display_request_kind : uint32_t {
  DISPLAY_REQUEST_NONE,
  DISPLAY_REQUEST_NUMBER,      // mode=N
  DISPLAY_REQUEST_RESOLUTION,  // WxH, and perhaps -rgb, -bgr or -DEPTH
  DISPLAY_REQUEST_AUTO,        // auto: the largest
  DISPLAY_REQUEST_LIST,        // list: show them all, and change nothing
};
using enum display_request_kind;

constexpr int32_t PIXEL_FORMAT_ANY = -1;
constexpr uint8_t DEPTH_ANY = 0;

struct display_request {
  display_request_kind kind;
  uint32_t number_or_width;
  uint32_t height;
  int32_t pixel_format;
  uint8_t depth;
};

extern display_request display_mode_request;

// Reads a list of requests, of which the last that is well formed holds.
void parse_framebuffer_option(const char* text);

}  // namespace efi
