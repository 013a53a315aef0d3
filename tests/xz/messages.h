/*
 * These texts are compared whole with what the decoder reported, so the empty one stands for no
 * message.
 */
#pragma once

constexpr const char* SUCCESS = "";
constexpr const char* CORRUPT = "XZ-compressed data is corrupt";
constexpr const char* NOT_XZ = "Input is not in the XZ format (wrong magic bytes)";
constexpr const char* NO_MEMORY = "XZ decompressor ran out of memory";
constexpr const char* UNSUPPORTED =
    "Input was encoded with settings that are not supported by this XZ decoder";
