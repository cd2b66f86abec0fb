/*
 * Turns an SVG file or SVG bytes into a bitmap of the requested size. Both entry points empty
 * `out`, check the size, load a librsvg handle and share Render, which draws on a cairo surface
 * and converts its pixels. Only a finished picture is moved into `out`; failures come back as
 * false with a text in `error`.
 */
#include "platform/sdl/svg_rasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sv {
namespace {

// Textures limit a side to a few thousand pixels; anything beyond this is a mistake in the art.
constexpr int kMaxSide = 8192;

struct HandleDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of the GError: the message is copied before the error is freed, so the caller
// must not use it again. A null error or message gives `otherwise`.
std::string TakeError(GError* error, const char* otherwise) {
  if (!error) return otherwise;
  std::string text = error->message ? error->message : otherwise;
  g_error_free(error);
  return text;
}

// Cairo keeps ARGB32 premultiplied in native-endian words; textures want straight RGBA bytes.
void Unpremultiply(cairo_surface_t* surface, Bitmap& out) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by cairo's stride, which may be wider than width * 4.
    const unsigned char* row = data + static_cast<size_t>(y) * stride;
    for (int x = 0; x < out.width; ++x) {
      uint32_t word;
      // Reading whole words lets the shifts below find alpha, red, green and blue on either byte
      // order.
      std::memcpy(&word, row + x * 4, 4);
      uint32_t a = word >> 24;
      uint8_t* p = out.Pixel(x, y);
      // No colour can be recovered at zero alpha, and the divisions below would divide by zero.
      if (a == 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      uint32_t r = (word >> 16) & 0xFF, g = (word >> 8) & 0xFF, b = word & 0xFF;
      // Adding a / 2 rounds to nearest: r = 64 with a = 128 gives 16384 / 128 = 128. The cap
      // covers a colour value larger than its alpha.
      p[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
      p[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
      p[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
      p[3] = static_cast<uint8_t>(a);
    }
  }
}

bool Render(RsvgHandle* handle, int width, int height, Bitmap& out, std::string& error) {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo returns a surface in an error state rather than null, so the status is what tells.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface";
    return false;
  }
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  GError* gerror = nullptr;
  if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &gerror)) {
    error = TakeError(gerror, "librsvg could not draw it");
    return false;
  }
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface.get());
  Bitmap pixels(width, height);
  Unpremultiply(surface.get(), pixels);
  out = std::move(pixels);
  return true;
}

bool CheckSize(int width, int height, std::string& error) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    error = "a size of " + std::to_string(width) + "x" + std::to_string(height) +
            " px cannot be drawn (1 to " + std::to_string(kMaxSide) + " px a side)";
    return false;
  }
  return true;
}

}  // namespace

bool RasterizeSvgFile(const std::string& file, int width, int height, Bitmap& out,
                      std::string& error) {
  out = Bitmap();
  if (!CheckSize(width, height, error)) return false;
  GError* gerror = nullptr;
  std::unique_ptr<RsvgHandle, HandleDeleter> handle(
      rsvg_handle_new_from_file(file.c_str(), &gerror));
  if (!handle) {
    error = TakeError(gerror, "librsvg could not read it");
    return false;
  }
  return Render(handle.get(), width, height, out, error);
}

bool RasterizeSvgData(std::string_view data, int width, int height, Bitmap& out,
                      std::string& error) {
  out = Bitmap();
  if (!CheckSize(width, height, error)) return false;
  GError* gerror = nullptr;
  // The length is passed along, so `data` needs no terminating zero.
  std::unique_ptr<RsvgHandle, HandleDeleter> handle(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(data.data()), data.size(), &gerror));
  if (!handle) {
    error = TakeError(gerror, "librsvg could not read it");
    return false;
  }
  return Render(handle.get(), width, height, out, error);
}

}  // namespace sv
