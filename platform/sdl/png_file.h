#pragma once
#include <string>
#include <string_view>

#include "engine/render/bitmap.h"

namespace sv {

// PNG files of straight RGBA pixels. Errors go to `error` (the file is named by the caller).
bool WritePng(const std::string& path, const Bitmap& image, std::string& error);
bool ReadPng(const std::string& path, Bitmap& image, std::string& error);
// The same in memory: a PNG file's bytes.
bool EncodePng(const Bitmap& image, std::string& bytes, std::string& error);
bool DecodePng(std::string_view bytes, Bitmap& image, std::string& error);

}  // namespace sv
