#pragma once
#include <functional>
#include <string>

#include "engine/render/bitmap.h"

namespace sv {

// Pictures of the screen as the player sees it. Read from an end-of-frame routine, a picture
// holds the whole frame (world and screens). Runs without a renderer have none.
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // The frame drawn so far.
  virtual bool Capture(Bitmap& out) = 0;
  // Writes the frame drawn so far as a PNG file.
  virtual bool CapturePng(const std::string& path) = 0;
  // Writes the frame as it is shown (this frame, if it has not been shown yet) as a PNG file,
  // then calls `done` with the outcome.
  virtual void RequestPng(std::string path, std::function<void(bool ok)> done = {}) = 0;

  // The capture of the running program, or nullptr without a renderer.
  static ScreenCapture* Current();
  static void Install(ScreenCapture* capture);
};

}  // namespace sv
