#include "platform/sdl/sdl_screen_capture.h"

#include "engine/core/log.h"
#include "platform/sdl/png_file.h"

namespace sv {

SdlScreenCapture::SdlScreenCapture(SdlRenderer& renderer) : renderer_(renderer) {
  renderer_.SetBeforePresent([this] { ServeRequests(); });
}

SdlScreenCapture::~SdlScreenCapture() {
  renderer_.SetBeforePresent({});
  if (ScreenCapture::Current() == this) ScreenCapture::Install(nullptr);
}

bool SdlScreenCapture::Capture(Bitmap& out) {
  renderer_.EnsureDrawn();
  Vec2 size = renderer_.OutputSize();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w <= 0 || h <= 0) {
    Log::Error("screen capture: the drawing target has no size");
    return false;
  }
  Bitmap image(w, h);
  // ABGR8888 is a packed format: on a little-endian machine its bytes are R, G, B, A.
  if (SDL_RenderReadPixels(renderer_.Renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888,
                           image.rgba.data(), w * 4) != 0) {
    Log::Error(std::string("screen capture: cannot read the pixels: ") + SDL_GetError());
    return false;
  }
  // The window is opaque whatever the last blend left in the alpha channel.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  out = std::move(image);
  return true;
}

bool SdlScreenCapture::CapturePng(const std::string& path) {
  Bitmap image;
  if (!Capture(image)) return false;
  std::string error;
  if (!WritePng(path, image, error)) {
    Log::Error("screen capture: cannot write " + path + ": " + error);
    return false;
  }
  Log::Info("screen capture written to " + path);
  return true;
}

void SdlScreenCapture::RequestPng(std::string path, std::function<void(bool)> done) {
  requests_.push_back({std::move(path), std::move(done)});
}

void SdlScreenCapture::ServeRequests() {
  std::vector<Request> due;
  due.swap(requests_);
  for (Request& r : due) {
    bool ok = CapturePng(r.path);
    if (r.done) r.done(ok);
  }
}

}  // namespace sv
