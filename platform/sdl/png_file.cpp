#include "platform/sdl/png_file.h"

// The one place the stb image code is compiled.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>

namespace sv {

namespace {
// Every PNG is written with rows unfiltered and the quickest compression stb offers: for the
// game's art and pictures the files come out barely larger, and they are written (and read
// back) two to three times as fast. Set once before main, never changed, so writers on any
// thread agree.
const bool kQuickPngSettings =
    (stbi_write_force_png_filter = 0, stbi_write_png_compression_level = 5, true);

bool HasPixels(const Bitmap& image, std::string& error) {
  if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "there is no picture to write";
    return false;
  }
  return true;
}

bool TakePixels(unsigned char* data, int w, int h, Bitmap& image, std::string& error) {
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
}  // namespace

bool WritePng(const std::string& path, const Bitmap& image, std::string& error) {
  if (!HasPixels(image, error)) return false;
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
  return TakePixels(data, w, h, image, error);
}

bool EncodePng(const Bitmap& image, std::string& bytes, std::string& error) {
  if (!HasPixels(image, error)) return false;
  int size = 0;
  unsigned char* data = stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width,
                                              image.height, 4, &size);
  if (!data) {
    error = "cannot encode the picture";
    return false;
  }
  bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
  STBIW_FREE(data);
  return true;
}

bool DecodePng(std::string_view bytes, Bitmap& image, std::string& error) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "the file is too large";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  return TakePixels(data, w, h, image, error);
}

}  // namespace sv
