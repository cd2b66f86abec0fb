#pragma once
#include <string>

#include "engine/render/bitmap.h"

namespace sv {

// PNG files of straight RGBA pixels. Errors go to `error` (the file is named by the caller).
bool WritePng(const std::string& path, const Bitmap& image, std::string& error);
bool ReadPng(const std::string& path, Bitmap& image, std::string& error);

}  // namespace sv
