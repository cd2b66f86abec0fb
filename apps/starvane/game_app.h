#pragma once
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "apps/starvane/autoplay_session.h"
#include "apps/starvane/command_line.h"
#include "engine/cache/cache_store.h"
#include "engine/core/phase_timer.h"
#include "game/content/audio_content.h"
#include "platform/headless/replay_file.h"

namespace sv {

class DesktopDoors;
class ReplayRecorder;
class FixedStepDriver;
class AudioDevice;
class AudioPump;
class DesktopVibrator;
class Engine;
class GameServicesScreens;
class LocalGameServices;
class SdlFontSet;
class SdlPresentation;
class UiEventSystem;
class WindowMemory;
class SqliteProfileStore;
struct GameContent;

// The program: opens the profile, loads the content, builds the engine and its scenes, and
// runs them headless or in a window.
class GameApp {
 public:
  explicit GameApp(ProgramOptions options);
  ~GameApp();

  // Returns 0, or the exit status to stop with (2 for bad content), having printed why.
  int Init();
  // Headless: fixed 1/60 s frames; prints the run's JSON line at exit.
  int RunHeadless();
  // A real window, paced by the display; --frames and --screenshot work here too.
  int RunWindowed();

  Engine& engine() { return *engine_; }

 private:
  // The window, or an offscreen software target for headless screenshots.
  bool InstallPresentation(bool headless);
  // Asks for a PNG of the frame about to be drawn.
  void RequestScreenshot();
  // Logs the start-up's last phase and its total once the first frame is done.
  void NoteFrameDone();
  // Logs how long a scene loaded during a frame took to its first drawn frame.
  void NoteSceneDrawn(std::chrono::steady_clock::time_point frameStart, int loadsBefore);
  // In a window the sound comes after the first frame: the device is opened and the sounds
  // made on a worker thread of low priority, then installed between frames. Headless runs
  // keep it before their first frame, so their object order never changes.
  void StartLateAudio();
  // Installs the late sound once it is ready; false (the status set) when its data is bad.
  bool TakeLateAudio(int& status);

  // Headless with --screenshot: sets up drawing for the next frame and asks for its picture.
  bool PrepareHeadlessPicture();
  // The run's JSON line on stdout, `frames` into the session.
  void PrintReport(uint64_t frames);
  // How --runs is played, headless or watched in a window.
  AutoplaySession::Options SessionOptions(bool windowed) const;
  // --autoplay --runs K: plays K runs, retrying from each game-over screen, one line per run,
  // within --frames for the whole session.
  int PlayRuns(FixedStepDriver& driver);

  // Whether the sound is made before the first frame: headless, and whenever a replay is
  // recorded or played, so the sound's objects join the scene at the same point every time.
  bool SoundBeforeFirstFrame() const;
  // --replay: reads the replay and sets the session up as it began, on a scratch profile in a
  // fresh folder of its own; 0, or the status to stop with, having said why.
  int PrepareReplay();
  // Puts the replay's starting profile into the scratch profile.
  bool WriteReplayProfile();
  // --replay, headless or in a window: plays it back and checks it; 0 when every digest agrees.
  int PlayReplay(bool windowed);
  // --record: starts writing the replay, once the screen's size is known.
  bool StartRecording(bool windowPaced);
  // Ends the recording (if one runs) and turns `status` into 1 when it could not be kept.
  int FinishRecording(int status);

  ProgramOptions options_;
  PhaseTimer startup_{"startup"};  // from the program's start to its first frame
  double beforeTimerMs_ = 0;       // from the process's start to the timer's
  bool firstFrameDone_ = false;
  std::optional<std::chrono::steady_clock::time_point> loadedSceneAt_;
  CacheStore cache_;  // drawn art and synthesised sound kept between runs; off when empty
  std::unique_ptr<SqliteProfileStore> store_;
  std::unique_ptr<DesktopVibrator> vibrator_;
  std::unique_ptr<LocalGameServices> gameServices_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<AudioPump> audioPump_;
  struct LateAudio {
    std::unique_ptr<AudioDevice> device;
    AudioContent content;
    std::string contentError;  // a bad sound file, said once it is read
  };
  std::future<LateAudio> lateAudio_;
  std::unique_ptr<GameContent> content_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GameServicesScreens> gameServicesScreens_;
  std::unique_ptr<SdlFontSet> fonts_;
  std::unique_ptr<UiEventSystem> uiEvents_;
  std::unique_ptr<SdlPresentation> presentation_;
  std::string profilePath_;
  std::unique_ptr<WindowMemory> windowMemory_;  // in a window: its size and full screen
  std::unique_ptr<DesktopDoors> doors_;         // let go of by the scenes as the engine goes down
  std::optional<Replay> replay_;                // --replay: the session to play back
  std::string scratchFolder_;                   // --replay: the profile's folder, removed at exit
  Replay recordHeader_;                         // --record: how the session starts
  std::unique_ptr<ReplayRecorder> recorder_;
};

}  // namespace sv
