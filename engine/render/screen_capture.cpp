/*
 * Keeps one program-wide pointer to the installed capture, without owning it.
 */
#include "engine/render/screen_capture.h"

namespace sv {
namespace {
ScreenCapture* gCurrent = nullptr;
}

ScreenCapture* ScreenCapture::Current() {
  return gCurrent;
}

void ScreenCapture::Install(ScreenCapture* capture) {
  gCurrent = capture;
}

}  // namespace sv
