#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "platform/headless/replay_file.h"

namespace sv {

class Engine;

// Writes a replay while the game plays: the header at once, then every input the engine's
// input hears between frames, the session's own events, each frame's length when the frames
// are the window's, and a digest every second. It goes to FILE.part, which becomes FILE only
// once the recording is finished: a game that dies while recording leaves the replay it had.
class ReplayRecorder {
 public:
  // Starts writing `header` (its events, digests and frames are not used) and listens to the
  // engine's input; nullptr, with `error` set, when the file cannot be written.
  static std::unique_ptr<ReplayRecorder> Start(Engine& engine, const std::string& path,
                                               const Replay& header, std::string& error);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Something the session did that no input can, before the next frame.
  void NoteSessionEvent(std::string_view name);
  // After each frame of `dt` real seconds (as given to Engine::Frame).
  void AfterFrame(float dt);
  // Writes the end and puts the file in place; false, with `error` set, when that fails.
  bool Finish(std::string& error);
  uint64_t Frames() const { return frame_; }

 private:
  ReplayRecorder(Engine& engine, std::string path, const Replay& header, std::FILE* file);
  void Write(const std::string& line);

  Engine& engine_;
  std::string path_;
  bool windowPaced_;
  std::FILE* file_;
  uint64_t frame_ = 0;  // the frame about to be played
  Vec2 screen_;         // the screen's size as the replay has it so far
  bool writeFailed_ = false;
  bool finished_ = false;
};

}  // namespace sv
