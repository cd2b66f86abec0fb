#include "platform/sdl/png_file.h"

// The one place the stb image code is compiled.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace sv {

bool WritePng(const std::string& path, const Bitmap& image, std::string& error) {
  if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "there is no picture to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Bitmap& image, std::string& error) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = why ? why : "cannot read the file";
    return false;
  }
  image = Bitmap(w, h);
  std::memcpy(image.rgba.data(), data, image.rgba.size());
  stbi_image_free(data);
  return true;
}

}  // namespace sv
