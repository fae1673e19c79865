#pragma once
// PNG files for screenshots and for tests that check them (SDL_image behind the scenes).

#include <cstdint>
#include <string>
#include <vector>

namespace pel {

// `rgba`: width x height RGBA8 pixels, rows from the top. False (with `error` set) when the
// file cannot be written.
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
// Decodes a PNG into RGBA8 rows from the top; false when it is not a readable image.
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace pel
