#include "apps/starvane/game_app.h"

#include "apps/starvane/process_age.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_pump.h"
#include "engine/core/log.h"
#include "engine/data/content_error.h"
#include "engine/data/json_pointer.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/audio_content.h"
#include "game/content/game_content.h"
#include "game/names/scene_names.h"
#include "game/run/run_report.h"
#include "game/scenes/scene_registry.h"
#include "game/services/haptic_feedback.h"
#include "platform/desktop/beside_profile.h"
#include "platform/desktop/cache_folder.h"
#include "platform/desktop/desktop_calendar.h"
#include "platform/desktop/desktop_doors.h"
#include "platform/desktop/desktop_vibrator.h"
#include "platform/desktop/game_services_screens.h"
#include "platform/desktop/local_game_services.h"
#include "platform/desktop/price_format.h"
#include "platform/desktop/promo_clip.h"
#include "platform/headless/autoplay_bot.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/headless/replay_playback.h"
#include "platform/headless/replay_recorder.h"
#include "platform/openal/audio_output.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_presentation.h"
#include "platform/sdl/window_memory.h"
#include "platform/sqlite/profile_path.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace sv {
namespace {
// Headless runs without --frames stop after one minute of play.
constexpr uint64_t kDefaultHeadlessFrames = 3600;
// With --runs, a run that has not ended after ten minutes is reported as it stands.
constexpr uint64_t kDefaultFramesPerRun = 36000;
// In a window, the frames the game-over screen stays up before the bot retries.
constexpr uint64_t kWatchedGameOverFrames = 120;
// Frames a retry may take to fade out and load the scene again.
constexpr uint64_t kLoadWaitFrames = 600;
// The late sound start-up yields to the frames: on one core the game stays smooth.
constexpr int kLateAudioNice = 10;

// The identity a replay is recorded and replayed under: the program's version and the replay
// format. A fresh build of the same source has it wherever it is built (no time, no path in
// it); a new version refuses the replays of the old one, which are recorded again.
std::string ReplayBuildIdentity() {
  return std::string("starvane ") + STARVANE_VERSION + " replay " + std::to_string(Replay::kFormat);
}

AudioContent LoadAudioContent(const ContentDir& dir, const CacheStore& cache, int sampleRate) {
  AudioContent::LoadOptions audioOptions;
  audioOptions.cache = cache;
  // The menu plays no music and few effects: the rest is made while the game starts.
  audioOptions.musicInBackground = true;
  audioOptions.effectsInBackground = true;
  return AudioContent::Load(dir, sampleRate, audioOptions);
}
}  // namespace

GameApp::GameApp(ProgramOptions options)
    : options_(std::move(options)), beforeTimerMs_(std::max(0.0, ProcessAgeMs())) {}

GameApp::~GameApp() {
  // A late sound start-up still running finishes before anything it uses goes.
  if (lateAudio_.valid()) lateAudio_.wait();
  // The recorder lets go of the engine's input before the engine goes.
  recorder_.reset();
  // Glyph pages and sprite textures go with the renderer, which leaves the engine's systems
  // before the engine goes.
  if (fonts_) fonts_->SetTextureStore(nullptr);
  presentation_.reset();
  if (engine_ && uiEvents_) engine_->RemoveSystem(uiEvents_.get());
  // The audio manager's channels go before the device, and the scenes' services let go of
  // the doors as the engine goes down.
  engine_.reset();
  GameServices::Install(nullptr);
  doors_.reset();
  Audio::Install(nullptr);
  audio_.reset();
  HapticFeedback::Install(nullptr);
  Prefs::Install(nullptr);
  if (!scratchFolder_.empty()) {
    // A replay's scratch profile and what lay beside it go with the replay.
    store_.reset();
    gameServices_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder_, ignored);
  }
}

bool GameApp::SoundBeforeFirstFrame() const {
  return options_.headless || !options_.recordPath.empty() || !options_.replayPath.empty();
}

int GameApp::PrepareReplay() {
  ReplayRead read = ReadReplayFile(options_.replayPath, ReplayBuildIdentity());
  if (!read.replay) {
    std::fprintf(stderr, "starvane: replay %s: %s\n", options_.replayPath.c_str(),
                 read.error.c_str());
    return 2;
  }
  replay_ = std::move(read.replay);
  options_.seed = replay_->seed;
  options_.seedGiven = true;
  options_.date = replay_->date;
  options_.windowWidth = replay_->width;
  options_.windowHeight = replay_->height;
  options_.windowGiven = true;
  options_.fullscreen = false;
  // Never the player's own profile: a folder of its own holds the profile, the store's ledger
  // and the game services, and goes when the replay ends.
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  std::string pattern = (temp / "starvane-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "starvane: replay: no scratch folder can be made in %s: %s\n",
                 temp.c_str(), std::strerror(errno));
    return 1;
  }
  scratchFolder_ = pattern;
  options_.profilePath = (std::filesystem::path(scratchFolder_) / "profile.db").string();
  return 0;
}

bool GameApp::WriteReplayProfile() {
  std::vector<int> ints;
  std::vector<float> floats;
  ints.reserve(replay_->profile.size());
  floats.reserve(replay_->profile.size());
  std::vector<ValueWrite> writes;
  for (const Replay::ProfileValue& p : replay_->profile) {
    // The reader checked each value's form.
    if (p.type == "int") {
      ints.push_back(std::stoi(p.value));
      writes.push_back({p.key, ints.back()});
    } else if (p.type == "float") {
      floats.push_back(std::stof(p.value));
      writes.push_back({p.key, floats.back()});
    } else {
      writes.push_back({p.key, std::string_view(p.value)});
    }
  }
  if (writes.empty()) return true;
  if (!Prefs::SetValues(writes)) {
    std::fprintf(stderr, "starvane: replay: its starting profile cannot be written to %s\n",
                 options_.profilePath.c_str());
    return false;
  }
  return true;
}

bool GameApp::StartRecording(bool windowPaced) {
  if (options_.recordPath.empty()) return true;
  recordHeader_.width = static_cast<int>(engine_->camera.screenSize.x);
  recordHeader_.height = static_cast<int>(engine_->camera.screenSize.y);
  recordHeader_.windowPaced = windowPaced;
  std::string error;
  recorder_ = ReplayRecorder::Start(*engine_, options_.recordPath, recordHeader_, error);
  if (!recorder_) {
    std::fprintf(stderr, "starvane: --record: %s\n", error.c_str());
    return false;
  }
  return true;
}

int GameApp::FinishRecording(int status) {
  if (!recorder_) return status;
  std::string error;
  if (!recorder_->Finish(error)) {
    std::fprintf(stderr, "starvane: --record: %s\n", error.c_str());
    return 1;
  }
  Log::Info("replay of " + std::to_string(recorder_->Frames()) + " frames written to " +
            options_.recordPath);
  return status;
}

int GameApp::PlayReplay(bool windowed) {
  const Replay& replay = *replay_;
  ReplayPlayback playback(replay, AutoplaySession::ApplyEvent);
  engine_->AddSystem(&playback);
  struct Leave {
    Engine& engine;
    ReplayPlayback& playback;
    ~Leave() { engine.RemoveSystem(&playback); }
  } leave{*engine_, playback};
  Input ignored;  // in a window, the person watching does not play along
  for (uint64_t frame = 0; frame < replay.frames; ++frame) {
    if (windowed && !presentation_->PumpEvents(ignored)) {
      std::printf("replay: stopped at frame %llu of %llu: the window was closed\n",
                  static_cast<unsigned long long>(frame),
                  static_cast<unsigned long long>(replay.frames));
      return 1;
    }
    if (frame + 1 == replay.frames && !options_.screenshotPath.empty()) {
      // The replay's last frame, pictured.
      if (windowed) {
        RequestScreenshot();
      } else if (!PrepareHeadlessPicture()) {
        return 1;
      }
    }
    std::string problem;
    float dt = playback.BeforeFrame(*engine_, frame, problem);
    engine_->Frame(dt);
    std::optional<std::string> difference = playback.AfterFrame(*engine_, frame);
    if (!problem.empty()) difference = problem;
    if (difference) {
      std::printf(
          "replay: desync at frame %llu: %s\n"
          "replay: the game no longer plays %s as it was recorded; if it was changed on purpose, "
          "record the replay again (scripts/record_session_replay for the committed one)\n",
          static_cast<unsigned long long>(frame), difference->c_str(), options_.replayPath.c_str());
      std::fflush(stdout);
      return 1;
    }
  }
  std::printf("replay: %s plays as recorded: %llu frames, %zu digests agree\n",
              options_.replayPath.c_str(), static_cast<unsigned long long>(replay.frames),
              playback.DigestsChecked());
  std::fflush(stdout);
  return 0;
}

int GameApp::Init() {
  Log::SetLevel(options_.logLevel);
  if (!options_.replayPath.empty()) {
    if (int status = PrepareReplay(); status != 0) return status;
  }
  if (!options_.recordPath.empty() && !options_.date) {
    // The session keeps the day it began on, so its replay does too.
    options_.date = DesktopCalendar().Today();
  }
  if (!options_.seedGiven) {
    options_.seed = std::random_device{}();
  }

  Log::Debug("startup: before main " + std::to_string(std::lround(beforeTimerMs_)) + " ms");
  if (SoundBeforeFirstFrame()) {
    // The sound output is chosen before the first OpenAL call (headless: the null driver).
    audio_ = OpenAudioOutput(options_.headless, options_.audioCapturePath);
    Audio::Install(audio_.get());
    startup_.Mark("audio device");
  }
  const std::string cacheFolder = DerivedDataFolder(options_.cacheDir);
  if (!cacheFolder.empty()) cache_ = CacheStore(cacheFolder, ProgramBuildStamp());
  Log::Debug(cacheFolder.empty() ? "startup: caches off" : "startup: caches in " + cacheFolder);
  AudioContent audioContent;
  try {
    std::optional<std::filesystem::path> dataDir;
    if (!options_.dataDir.empty()) dataDir = options_.dataDir;
    const ContentDir dir = ContentDir::Locate(dataDir);
    Log::Debug("startup: data in " + dir.Root().string());
    content_ = std::make_unique<GameContent>(GameContent::Load(dir));
    startup_.Mark("content");
    if (SoundBeforeFirstFrame()) {
      audioContent = LoadAudioContent(dir, cache_, Audio::SampleRate());
      startup_.Mark("sounds");
    }
  } catch (const ContentError& e) {
    std::fprintf(stderr, "starvane: %s\n", e.what());
    return 2;
  }

  std::string profile = options_.profilePath.empty() ? DefaultProfilePath() : options_.profilePath;
  profilePath_ = profile;
  store_ = SqliteProfileStore::Open(profile);
  if (!store_) {
    std::fprintf(stderr, "starvane: the profile at %s cannot be opened\n", profile.c_str());
    return 1;
  }
  Prefs::Install(store_.get());
  if (replay_ && !WriteReplayProfile()) return 1;
  if (!options_.recordPath.empty()) {
    recordHeader_.build = ReplayBuildIdentity();
    recordHeader_.seed = options_.seed;
    recordHeader_.date = *options_.date;
    for (SqliteProfileStore::Entry& e : store_->Entries()) {
      if (e.key.size() > Replay::kMaxWord || e.value.size() > Replay::kMaxWord) {
        std::fprintf(stderr,
                     "starvane: --record: the profile's value of \"%s\" is longer than the %zu "
                     "bytes a replay holds; record from another profile\n",
                     PrintableText(e.key.substr(0, 64)).c_str(), Replay::kMaxWord);
        return 1;
      }
      recordHeader_.profile.push_back({e.type, e.key, e.value});
    }
  }
  startup_.Mark("profile");
  vibrator_ = std::make_unique<DesktopVibrator>();
  HapticFeedback::Install(vibrator_.get());
  // The leaderboard and achievements are kept beside the profile; the sign-in object of the
  // first scene initialises them.
  gameServices_ = std::make_unique<LocalGameServices>(LocalGameServices::PathBesideProfile(profile),
                                                      content_->gameServices.leaderboards,
                                                      content_->gameServices.achievements);
  GameServices::Install(gameServices_.get());
  startup_.Mark("game services");

  EngineConfig config;
  config.seed = options_.seed;
  config.screenSize = {static_cast<float>(options_.windowWidth),
                       static_cast<float>(options_.windowHeight)};
  engine_ = std::make_unique<Engine>(config);
  // Headless frames are not drawn unless one is pictured.
  engine_->drawn = !options_.headless;
  // Text lays out with the real font metrics headless too, so runs match the window's.
  std::string fontError;
  fonts_ = SdlFontSet::Install(fontError);
  if (!fonts_) Log::Error("fonts: " + fontError + "; labels will not be drawn");
  startup_.Mark("fonts");
  uiEvents_ = std::make_unique<UiEventSystem>();
  uiEvents_->Focus().look = GameFocusLook(*content_->sprites);
  engine_->AddSystem(uiEvents_.get());
  gameServicesScreens_ =
      std::make_unique<GameServicesScreens>(*engine_, *content_->sprites, *gameServices_);
  gameServicesScreens_->Install();
  DesktopDoors::Options doorOptions;
  doorOptions.links = content_->settings.links.All();
  doorOptions.clipView = PromoClipView(*content_->sprites);
  doorOptions.sprites = content_->sprites.get();
  doorOptions.today = options_.date;
  doorOptions.shareFolder = cacheFolder;
  // The store keeps its purchases beside the profile and prices them for the player's locale.
  doorOptions.store.catalogue = content_->settings.store;
  doorOptions.store.ledgerPath = DesktopStore::PathBesideProfile(profile);
  doorOptions.store.locale = MonetaryLocaleFromEnvironment();
  doors_ = std::make_unique<DesktopDoors>(*engine_, std::move(doorOptions));
  audioPump_ = std::make_unique<AudioPump>();
  engine_->AddSystem(audioPump_.get());
  // Persistent from its creation: it serves every scene for the life of the game.
  if (SoundBeforeFirstFrame()) audioContent.CreateManager(engine_->scene());
  startup_.Mark("engine");
  RegisterScenes(*engine_, *content_);
  std::string first = options_.scene.empty() ? scenes::kGame : options_.scene;
  if (!engine_->scenes().Has(first)) {
    Log::Error("--scene: there is no scene named '" + PrintableText(first) + "' (game or " +
               scenes::kCustomiseShip + ")");
    return 2;
  }
  engine_->LoadSceneNow(first);
  startup_.Mark("scene");
  return 0;
}

bool GameApp::InstallPresentation(bool headless) {
  PresentationOptions presentation;
  presentation.video.width = options_.windowWidth;
  presentation.video.height = options_.windowHeight;
  presentation.video.fullscreen = options_.fullscreen && !headless;
  presentation.video.headless = headless;
  if (!headless) {
    // The window opens as it was left, unless the command line says otherwise.
    windowMemory_ = std::make_unique<WindowMemory>(PathBesideProfile(profilePath_, "_window.txt"));
    if (std::optional<WindowState> left = windowMemory_->Read(); left && !options_.windowGiven) {
      if (left->width > 0 && left->height > 0) {
        presentation.video.width = left->width;
        presentation.video.height = left->height;
        presentation.video.fitDisplay = true;
      }
      if (!options_.fullscreen) presentation.video.fullscreen = left->fullscreen;
    }
  }
  presentation.atlas.cache = cache_;
  presentation.atlas.fitOutput = true;
  // In a window the menu's art comes first and the rest follows over the next frames;
  // a headless picture is one frame, drawn whole.
  presentation.drawArtAsNeeded = !headless;
  std::string error;
  presentation_ = SdlPresentation::Install(*engine_, *content_->sprites, presentation, error);
  if (!presentation_) {
    Log::Error("cannot open the game's " + std::string(headless ? "offscreen target" : "window") +
               ": " + error);
    return false;
  }
  uiEvents_->SetDrawList(&presentation_->List());
  if (fonts_) fonts_->SetTextureStore(&presentation_->Textures());
  startup_.Mark("presentation");
  return true;
}

void GameApp::RequestScreenshot() {
  std::string path = options_.screenshotPath;
  presentation_->Capture().RequestPng(path, [path](bool ok) {
    if (ok) {
      Log::Info("screenshot written to " + path);
    } else {
      Log::Error("screenshot could not be written to " + path);
    }
  });
}

void GameApp::NoteFrameDone() {
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  startup_.Mark("first frame");
  Log::Debug("startup: total " + std::to_string(std::lround(beforeTimerMs_ + startup_.Total())) +
             " ms");
}

void GameApp::NoteSceneDrawn(std::chrono::steady_clock::time_point frameStart, int loadsBefore) {
  // A scene is loaded at the end of a frame and first drawn by the next one: the wait a player
  // sees beyond the fade runs from the start of the loading frame to the end of the next.
  if (loadedSceneAt_) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                          *loadedSceneAt_)
                    .count();
    Log::Debug("scene " + engine_->scenes().ActiveScene() + ": loaded and first drawn in " +
               std::to_string(std::lround(ms)) + " ms");
    loadedSceneAt_.reset();
  }
  if (engine_->scenes().LoadCount() > loadsBefore && firstFrameDone_) loadedSceneAt_ = frameStart;
}

void GameApp::StartLateAudio() {
  std::optional<std::filesystem::path> dataDir;
  if (!options_.dataDir.empty()) dataDir = options_.dataDir;
  lateAudio_ = std::async(
      std::launch::async, [dataDir, cache = cache_, capture = options_.audioCapturePath] {
        // Threads it starts (the synthesis workers, the music maker) inherit the low priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kLateAudioNice);
        LateAudio late;
        // The sound output is chosen before the first OpenAL call.
        late.device = OpenAudioOutput(false, capture);
        try {
          late.content =
              LoadAudioContent(ContentDir::Locate(dataDir), cache, late.device->SampleRate());
        } catch (const ContentError& e) {
          late.contentError = e.what();
        }
        return late;
      });
}

bool GameApp::TakeLateAudio(int& status) {
  if (!lateAudio_.valid() ||
      lateAudio_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return true;
  LateAudio late = lateAudio_.get();
  audio_ = std::move(late.device);
  Audio::Install(audio_.get());
  if (!late.contentError.empty()) {
    std::fprintf(stderr, "starvane: %s\n", late.contentError.c_str());
    status = 2;
    return false;
  }
  late.content.CreateManager(engine_->scene());
  Log::Debug("startup: sound ready");
  return true;
}

bool GameApp::PrepareHeadlessPicture() {
  if (options_.screenshotPath.empty()) return true;
  // Only the pictured frame is drawn: the software renderer on an offscreen surface is set up
  // just before it, so long headless runs cost no drawing.
  if (!presentation_ && !InstallPresentation(true)) return false;
  engine_->drawn = true;
  RequestScreenshot();
  return true;
}

int GameApp::RunHeadless() {
  if (replay_) return PlayReplay(false);
  FixedStepDriver driver(*engine_);
  if (!StartRecording(false)) return 1;
  if (recorder_)
    driver.SetAfterFrame(
        [this](Engine&, uint64_t) { recorder_->AfterFrame(FixedStepDriver::kFrameTime); });
  if (options_.autoplay && options_.runs > 1) return FinishRecording(PlayRuns(driver));
  AutoplayBot bot;
  if (options_.autoplay) {
    driver.SetBeforeFrame(
        [&bot](Engine& engine, uint64_t frame) { bot.BeforeFrame(engine, frame); });
  }
  uint64_t frames = options_.frames.value_or(kDefaultHeadlessFrames);
  for (uint64_t i = 0; i < frames; ++i) {
    if (i + 1 == frames && !PrepareHeadlessPicture()) return 1;
    driver.Step();
    NoteFrameDone();
  }
  PrintReport(driver.Frame());
  return FinishRecording(0);
}

void GameApp::PrintReport(uint64_t frames) {
  RunReport report = RunReport::Collect(*engine_, frames, options_.seed);
  std::printf("%s\n", report.ToJson().c_str());
  std::fflush(stdout);
}

AutoplaySession::Options GameApp::SessionOptions(bool windowed) const {
  AutoplaySession::Options session;
  session.runs = options_.runs;
  session.framesPerRun = kDefaultFramesPerRun;
  // In a window the game-over screen stays up a moment, for whoever watches.
  session.gameOverFrames = windowed ? kWatchedGameOverFrames : 0;
  session.loadWaitFrames = kLoadWaitFrames;
  return session;
}

int GameApp::PlayRuns(FixedStepDriver& driver) {
  // --frames bounds the whole session, however many runs are left.
  const uint64_t frames = options_.frames.value_or(std::numeric_limits<uint64_t>::max());
  AutoplaySession session(*engine_, SessionOptions(false), [&] { PrintReport(driver.Frame()); });
  if (recorder_) {
    session.SetEventListener([this](std::string_view name) { recorder_->NoteSessionEvent(name); });
  }
  driver.SetBeforeFrame([&session](Engine&, uint64_t frame) { session.BeforeFrame(frame); });
  bool pictured = options_.screenshotPath.empty();
  while (!session.Done() && driver.Frame() < frames) {
    if (!pictured && driver.Frame() + 1 == frames) {
      if (!PrepareHeadlessPicture()) return 1;
      pictured = true;
    }
    driver.Step();
    NoteFrameDone();
    session.AfterFrame();
  }
  session.Stop();
  // The last run's game-over screen is pictured on one more frame, when the bound allows it.
  if (!pictured && driver.Frame() < frames) {
    if (!PrepareHeadlessPicture()) return 1;
    driver.Step();
  }
  return 0;
}

int GameApp::RunWindowed() {
  if (!InstallPresentation(false)) return 1;
  if (replay_) return PlayReplay(true);
  if (!StartRecording(true)) return 1;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto started = last;
  uint64_t frame = 0;
  bool screenshotAsked = false;
  // With --autoplay the bot drives the pointer of the window, before each frame.
  std::optional<AutoplaySession> session;
  if (options_.autoplay) {
    session.emplace(*engine_, SessionOptions(true), [&] { PrintReport(frame); });
    if (recorder_) {
      session->SetEventListener(
          [this](std::string_view name) { recorder_->NoteSessionEvent(name); });
    }
  }
  while (presentation_->PumpEvents()) {
    // The bot plays on when the window is not in front: a pause would stop it for good.
    if (session) engine_->input.SetFocused(true);
    if (options_.frames && frame >= *options_.frames) break;
    bool lastFrame = options_.frames && frame + 1 == *options_.frames;
    if (lastFrame && !options_.screenshotPath.empty()) {
      RequestScreenshot();
      screenshotAsked = true;
    }
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (session) session->BeforeFrame(frame);
    int loadsBefore = engine_->scenes().LoadCount();
    engine_->Frame(dt);
    if (recorder_) recorder_->AfterFrame(dt);
    windowMemory_->Note(presentation_->Video().State(),
                        std::chrono::duration<double>(now - started).count());
    NoteSceneDrawn(now, loadsBefore);
    if (frame == 0 && !SoundBeforeFirstFrame()) StartLateAudio();
    NoteFrameDone();
    if (int status = 0; !TakeLateAudio(status)) return status;
    ++frame;
    if (session) session->AfterFrame();
  }
  if (session) session->Stop();
  windowMemory_->Flush();
  int status = FinishRecording(0);
  // Closing the window without --frames still leaves a picture of the last frame.
  if (!screenshotAsked && !options_.screenshotPath.empty()) {
    RequestScreenshot();
    engine_->Frame(0);
  }
  return status;
}

}  // namespace sv
