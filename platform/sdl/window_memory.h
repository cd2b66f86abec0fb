#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

// How the window was left: its size out of full screen, and whether it was full screen.
struct WindowState {
  int width = 0;  // 0: no size remembered
  int height = 0;
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// A remembered size is kept within these; the display may shrink it further.
inline constexpr int kRememberedMinWidth = 320;
inline constexpr int kRememberedMinHeight = 240;
inline constexpr int kRememberedMaxSide = 16384;

// The text of the window file: "width=W", "height=H", "fullscreen=0|1", one a line.
std::string FormatWindowState(const WindowState& state);
// Reads that text. A value out of range is brought into range, anything not understood is
// left out; each says so in a log line naming `source`. A size needs both sides.
WindowState ParseWindowState(std::string_view text, const std::string& source);

// Remembers the window between launches in a small file (beside the profile). A change is
// written once the window has held still a moment, so a drag on its edge writes once, and a
// game that dies after that still opens as it was left.
class WindowMemory {
 public:
  explicit WindowMemory(std::filesystem::path file) : file_(std::move(file)) {}

  // The state last written; nothing when there is no file, or it cannot be read.
  std::optional<WindowState> Read() const;

  // Once a frame, with the window as it is now and the real time in seconds. The first call
  // only takes note: the window as it opened is not a change.
  void Note(const WindowState& now, double seconds);
  // At the end: writes a change still waiting.
  void Flush();

  const std::filesystem::path& File() const { return file_; }
  static constexpr double kSettleSeconds = 0.5;

 private:
  void Write(const WindowState& state);

  std::filesystem::path file_;
  std::optional<WindowState> written_;  // in the file, or as the window opened
  std::optional<WindowState> pending_;  // a change not written yet
  double pendingSince_ = 0;
};

}  // namespace sv
