/*
 * Streams a running game's events to a .part file, stamping them with frame_. Start writes the
 * header; after that the input listener, NoteSessionEvent and AfterFrame add lines through Write.
 * AfterFrame must run once per frame, after it, because it alone advances frame_. Finish adds the
 * end line, forces the data to disk and renames the file.
 */
#include "platform/headless/replay_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/frame/engine.h"
#include "platform/headless/replay_digest.h"

namespace sv {

std::unique_ptr<ReplayRecorder> ReplayRecorder::Start(Engine& engine, const std::string& path,
                                                      const Replay& header, std::string& error) {
  std::string part = path + ".part";
  // Empties a .part left by an earlier recording; the file at path stays untouched until Finish.
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (!file) {
    error = part + " cannot be written: " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(engine, path, header, file));
  recorder->Write(ReplayHeaderText(header));
  return recorder;
}

ReplayRecorder::ReplayRecorder(Engine& engine, std::string path, const Replay& header,
                               std::FILE* file)
    : engine_(engine),
      path_(std::move(path)),
      windowPaced_(header.windowPaced),
      file_(file),
      screen_{static_cast<float>(header.width), static_cast<float>(header.height)} {
  // The listener captures this, so Finish and the destructor both clear it; the engine must
  // outlive the recorder.
  engine_.input.SetListener([this](const InputEvent& event) {
    Replay::Event e;
    e.frame = frame_;
    e.input = event;
    Write(ReplayEventLine(e));
  });
}

ReplayRecorder::~ReplayRecorder() {
  engine_.input.SetListener({});
  // Unfinished: the part written so far stays under its .part name for whoever looks.
  if (file_) std::fclose(file_);
}

void ReplayRecorder::Write(const std::string& line) {
  // After one failure nothing more is written, and Finish reports it.
  if (!file_ || writeFailed_) return;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) writeFailed_ = true;
}

void ReplayRecorder::NoteSessionEvent(std::string_view name) {
  Replay::Event e;
  e.frame = frame_;
  e.kind = Replay::Event::Kind::Session;
  e.session = std::string(name);
  Write(ReplayEventLine(e));
}

void ReplayRecorder::AfterFrame(float dt) {
  if (windowPaced_) {
    Replay::Event e;
    e.frame = frame_;
    e.kind = Replay::Event::Kind::Dt;
    e.dt = dt;
    Write(ReplayEventLine(e));
  }
  // screen_ starts at the header's size, so a run without a resize writes no Screen event.
  if (engine_.camera.screenSize != screen_) {
    // The window was resized: the frame drew at the new size from its start.
    screen_ = engine_.camera.screenSize;
    Replay::Event e;
    e.frame = frame_;
    e.kind = Replay::Event::Kind::Screen;
    e.width = static_cast<int>(screen_.x);
    e.height = static_cast<int>(screen_.y);
    Write(ReplayEventLine(e));
  }
  // Frames count from zero: with an interval of 60, the first digest would belong to frame 59.
  if ((frame_ + 1) % kReplayDigestFrames == 0) {
    Write(ReplayDigestLine(DigestOfGame(engine_, frame_)));
    // A second at a time reaches the disk, however the game ends.
    if (file_ && std::fflush(file_) != 0) writeFailed_ = true;
  }
  ++frame_;
}

bool ReplayRecorder::Finish(std::string& error) {
  if (finished_) return true;
  finished_ = true;
  engine_.input.SetListener({});
  // AfterFrame has already moved past the last frame, so frame_ equals the number played.
  Write(ReplayEndLine(frame_));
  std::string part = path_ + ".part";
  bool ok = !writeFailed_ && std::fflush(file_) == 0 && ::fsync(fileno(file_)) == 0;
  int written = errno;
  // fclose stands first so that the file is closed even when an earlier step failed.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) {
    error = part + " could not be written in full: " + std::strerror(written);
    return false;
  }
  if (std::rename(part.c_str(), path_.c_str()) != 0) {
    error = part + " could not be renamed to " + path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace sv
