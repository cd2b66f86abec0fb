#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/screen_capture.h"
#include "platform/sdl/sdl_renderer.h"

namespace sv {

// Screen pictures read back from the SDL target, before the frame is shown. Attaches itself to
// the renderer's moment before presenting, so requested PNGs hold the shown frame.
class SdlScreenCapture : public ScreenCapture {
 public:
  explicit SdlScreenCapture(SdlRenderer& renderer);
  ~SdlScreenCapture() override;
  SdlScreenCapture(const SdlScreenCapture&) = delete;
  SdlScreenCapture& operator=(const SdlScreenCapture&) = delete;

  bool Capture(Bitmap& out) override;
  bool CapturePng(const std::string& path) override;
  void RequestPng(std::string path, std::function<void(bool ok)> done = {}) override;

  // Writes the requested pictures (the renderer calls this before presenting).
  void ServeRequests();
  size_t PendingRequests() const { return requests_.size(); }

 private:
  struct Request {
    std::string path;
    std::function<void(bool)> done;
  };
  SdlRenderer& renderer_;
  std::vector<Request> requests_;
};

}  // namespace sv
