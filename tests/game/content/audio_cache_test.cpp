// The synthesised sound kept between runs: what comes back from the cache is exactly what the
// synthesiser makes, a changed data file is never served stale, and a damaged entry is made
// again with one log line.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/frame/engine.h"
#include "game/content/audio_content.h"
#include "game/content/content_dir.h"
#include "game/services/audio_manager.h"
#include "game/services/music_maker.h"
#include "platform/headless/fixed_step_driver.h"
#include "support/log_capture.h"
#include "support/recording_audio.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

// Every load and MusicMaker here uses this one rate, because SameSamples() compares the rate as
// well as the samples.
constexpr int kRate = 22050;

// Small pieces of data in the game's formats, so that every load stays quick.
const char* kSounds = R"({
  "sfxMasterVolume": 0.8,
  "sounds": [
    {"name": "UI_ButtonClick", "volume": 0.7, "minPitch": 0.97, "maxPitch": 1.03, "peak": 0.45,
     "layers": [{"wave": "sine", "frequency": 1900, "frequencyEnd": 1100, "sweepTime": 0.025,
                 "attack": 0.001, "decay": 0.03, "release": 0.01, "gain": 1.0},
                {"wave": "noise", "frequency": 12000, "highpass": 3000,
                 "attack": 0.0005, "decay": 0.008, "release": 0.003, "gain": 0.35}]},
    {"name": "Misc_CoinCollected", "volume": 0.5, "minPitch": 1.0, "maxPitch": 1.0, "peak": 0.5,
     "layers": [{"wave": "square", "duty": 0.3, "frequency": 1250, "attack": 0.002,
                 "decay": 0.075, "release": 0.02, "gain": 0.8}]}
  ]
})";

// The changed-data test searches for "tempo": 240 here and "peak": 0.45 in the sounds, so those
// exact spellings have to stay. The single piece named Main is what gives one cache file starting
// with music-Main-.
const char* kMusic = R"({
  "musicMasterVolume": 0.5,
  "music": [
    {"name": "Main", "tempo": 240, "chords": ["Am", "F"],
     "instruments": {
       "pad": {"wave": "saw", "attack": 0.05, "decay": 0.2, "sustain": 0.7, "release": 0.2, "gain": 0.5},
       "kick": {"wave": "sine", "frequency": 160, "frequencyEnd": 45, "sweepTime": 0.08,
                "attack": 0.001, "decay": 0.2, "sustain": 0.0, "release": 0.02, "gain": 1.0}},
     "tracks": [
       {"instrument": "pad", "steps": "x-------", "low": "E3", "volume": 0.4, "duck": 0.5},
       {"instrument": "kick", "hits": "X...x...", "sidechain": true, "volume": 0.9}]}
  ]
})";

// The temporary stream closes at the end of the statement, so a load that follows sees the whole
// text. Binary mode keeps the bytes as given, which matters when a damaged cache entry is written
// back.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Changes the first occurrence only. `from` has to occur: otherwise the expectation fails and
// replace() then throws on the npos position.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

bool SameSamples(const AudioClip& a, const AudioClip& b) {
  return a.name == b.name && a.sampleRate == b.sampleRate && a.pcm == b.pcm;
}

// Every clip of both, bit for bit.
void ExpectSameClips(const AudioContent& got, const AudioContent& want) {
  // A failed ASSERT leaves this helper, not the calling test; it keeps the loop from indexing past
  // the shorter list. The clips are dereferenced unchecked, so both sides need theirs already
  // made.
  ASSERT_EQ(got.sfxList.size(), want.sfxList.size());
  for (size_t i = 0; i < got.sfxList.size(); ++i) {
    EXPECT_EQ(got.sfxList[i].name, want.sfxList[i].name);
    EXPECT_TRUE(SameSamples(*got.sfxList[i].clip, *want.sfxList[i].clip)) << got.sfxList[i].name;
  }
  ASSERT_EQ(got.musicList.size(), want.musicList.size());
  for (size_t i = 0; i < got.musicList.size(); ++i) {
    EXPECT_TRUE(SameSamples(*got.musicList[i].clip, *want.musicList[i].clip))
        << got.musicList[i].name;
  }
}

// Data and cache have separate folders, so the JSON files never count among the cache entries.
class AudioCacheTest : public ::testing::Test {
 protected:
  // Also called in the middle of a test, to put the unchanged data back.
  void SetUp() override {
    Write(data.Path() / "sounds.json", kSounds);
    Write(data.Path() / "music.json", kMusic);
  }
  // Leaves the background options at their defaults; callers use the clips as soon as it returns.
  AudioContent Load(const CacheStore& store) {
    AudioContent::LoadOptions options;
    options.cache = store;
    return AudioContent::Load(ContentDir(data.Path()), kRate, options);
  }
  // The same data synthesised with no cache at all.
  AudioContent Fresh() { return Load(CacheStore()); }
  std::set<std::string> CacheFiles() const {
    std::set<std::string> names;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(cacheDir.Path(), ec)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
  // Expects exactly one match, so it also checks that a replaced entry's old file is gone. With no
  // match it fails the test and returns an empty path.
  std::filesystem::path OnlyFileStarting(const std::string& prefix) const {
    std::filesystem::path found;
    for (const std::string& name : CacheFiles()) {
      if (name.rfind(prefix, 0) != 0) continue;
      EXPECT_TRUE(found.empty()) << "two files start with " << prefix;
      found = cacheDir.Path() / name;
    }
    EXPECT_FALSE(found.empty()) << "no file starts with " << prefix;
    return found;
  }

  testing::TempDir data, cacheDir;
  // Has to stay below cacheDir: members are initialised in the order declared, and this one reads
  // its path.
  CacheStore cache{cacheDir.Path()};
  testing::LogCapture log;
};

TEST_F(AudioCacheTest, ClipsReadBackAreTheSynthesisersOwnBitForBit) {
  const AudioContent fresh = Fresh();
  const AudioContent first = Load(cache);
  EXPECT_EQ(CacheFiles().size(), 2u);  // the effects and the one piece of music
  // The first load filled the cache; dropping its lines leaves those of the second load to be
  // counted.
  log.Clear();
  const AudioContent second = Load(cache);
  ExpectSameClips(first, fresh);
  ExpectSameClips(second, fresh);
  // Equal samples alone could mean that the second load synthesised them again. These lines show
  // that they came from the cache.
  EXPECT_EQ(log.Matching(LogLevel::Debug, {"sound effects from", cacheDir.Path().string()}).size(),
            1u);
  EXPECT_EQ(log.Matching(LogLevel::Debug, {"music \"Main\" from"}).size(), 1u);
  EXPECT_TRUE(log.Matching(LogLevel::Warning, {}).empty());
  // Volumes have to be right on a cached load too, not just the samples.
  EXPECT_FLOAT_EQ(second.sfxMasterVolume, 0.8f);
  EXPECT_FLOAT_EQ(second.sfxList[0].volume, 0.7f);
  EXPECT_FLOAT_EQ(second.musicMasterVolume, 0.5f);
}

TEST_F(AudioCacheTest, AChangedDataFileIsSynthesisedAnewAndReplacesItsOldEntry) {
  struct Case {
    const char* file;
    std::string changed;
    const char* entry;
  };
  const Case cases[] = {
      {"sounds.json", Replaced(kSounds, "\"peak\": 0.45", "\"peak\": 0.25"), "sounds-"},
      {"music.json", Replaced(kMusic, "\"tempo\": 240", "\"tempo\": 200"), "music-Main-"},
  };
  for (const Case& c : cases) {
    // The first round leaves sounds.json with its peak at 0.25. Writing both files again lets the
    // second round start from unchanged data, so that only the tempo differs.
    SetUp();
    const AudioContent before = Load(cache);
    const std::filesystem::path oldEntry = OnlyFileStarting(c.entry);
    Write(data.Path() / c.file, c.changed);
    const AudioContent after = Load(cache);
    ExpectSameClips(after, Fresh());
    const bool music = std::string(c.file) == "music.json";
    // Entry 0 holds the edit in both cases: the peak belongs to the first sound, and the tempo to
    // the only piece.
    const AudioClip& was = music ? *before.musicList[0].clip : *before.sfxList[0].clip;
    const AudioClip& now = music ? *after.musicList[0].clip : *after.sfxList[0].clip;
    EXPECT_FALSE(SameSamples(was, now)) << c.file;
    // The new entry has another file name, and the helper fails if the old file still lies beside
    // it.
    EXPECT_NE(OnlyFileStarting(c.entry), oldEntry) << c.file;
  }
}

TEST_F(AudioCacheTest, ADamagedEntryIsMadeAgainWithOneLogLineNamingIt) {
  const AudioContent fresh = Fresh();
  for (const char* entry : {"sounds-", "music-Main-"}) {
    for (const char* damage : {"truncated", "flipped", "emptied"}) {
      // Makes sure there is an intact entry to damage; after the first round it was already made
      // again by the round before.
      Load(cache);
      const std::filesystem::path file = OnlyFileStarting(entry);
      std::string bytes;
      {
        // The inner block closes the file before Write() opens it again.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      const std::string what = damage;
      if (what == "truncated") bytes.resize(bytes.size() / 2);
      // Turns over one bit near the end, so 0x12 would become 0x52. The length stays the same, so
      // a check of the size alone would not notice this damage.
      if (what == "flipped") bytes[bytes.size() - 3] ^= 0x40;
      if (what == "emptied") bytes.clear();
      Write(file, bytes);
      log.Clear();
      ExpectSameClips(Load(cache), fresh);
      // The other entry is intact, so the damaged one has to account for the single warning.
      const auto warnings = log.Matching(LogLevel::Warning, {});
      ASSERT_EQ(warnings.size(), 1u) << entry << " " << damage;
      EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
      // Made again and kept: the next start reads it without a word.
      log.Clear();
      ExpectSameClips(Load(cache), fresh);
      EXPECT_TRUE(log.Matching(LogLevel::Warning, {}).empty()) << entry << " " << damage;
    }
  }
}

TEST_F(AudioCacheTest, WithTheCacheOffNothingIsWrittenAndTheSoundIsTheSame) {
  const AudioContent first = Fresh();
  ExpectSameClips(Load(CacheStore()), first);
  // Checked before the next step, which puts a file of its own into this folder.
  EXPECT_TRUE(CacheFiles().empty());
  // An unwritable folder only costs a warning.
  Write(cacheDir.Path() / "blocked", "a file, not a folder");
  // The store's folder is a plain file here, so no entry can be created in it; the clips still
  // have to match.
  ExpectSameClips(Load(CacheStore(cacheDir.Path() / "blocked")), first);
  EXPECT_FALSE(log.Matching(LogLevel::Warning, {"cannot keep"}).empty());
}

TEST_F(AudioCacheTest, MusicMadeInTheBackgroundReachesTheManagerOnALaterFrame) {
  const AudioContent fresh = Fresh();
  AudioContent::LoadOptions options;
  options.cache = cache;
  options.musicInBackground = true;
  AudioContent content = AudioContent::Load(ContentDir(data.Path()), kRate, options);
  ASSERT_TRUE(content.pendingMusic);
  EXPECT_TRUE(content.musicList.empty());
  AudioContent effectsOnly = fresh;
  // Only the music may be late: the effects have to be complete when Load() returns, so they are
  // compared against a copy without music.
  effectsOnly.musicList.clear();
  ExpectSameClips(content, effectsOnly);

  // Locals are destroyed in reverse order, so the audio outlives the engine whose scene holds the
  // manager.
  test::TestAudio audio;
  Engine engine;
  FixedStepDriver driver(engine);
  AudioManager* manager = content.CreateManager(engine.scene());
  content.pendingMusic.reset();  // the manager holds the only reference now
  driver.Step();
  EXPECT_TRUE(manager->musicList.empty());  // never on the first frame
  // The list fills during a frame, so each wait is followed by a step. After 20000 sleeps of at
  // least 1 ms, some 20 seconds, the loop gives up and the assertion below fails instead of the
  // test hanging.
  for (int i = 0; i < 20000 && manager->musicList.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    driver.Step();
  }
  ASSERT_EQ(manager->musicList.size(), 1u);
  EXPECT_TRUE(SameSamples(*manager->musicList[0].clip, *fresh.musicList[0].clip));
}

TEST_F(AudioCacheTest, MusicAskedForBeforeItIsDoneIsWaitedFor) {
  const AudioContent fresh = Fresh();
  AudioContent::LoadOptions options;
  options.musicInBackground = true;
  AudioContent content = AudioContent::Load(ContentDir(data.Path()), kRate, options);
  test::TestAudio audio;
  Engine engine;
  AudioManager* manager = content.CreateManager(engine.scene());
  // No frame runs in this test, so the call itself has to wait for the music and take it over.
  manager->PlayMusic("Main");
  // The cast relies on the manager's channels being RecordingChannels while a TestAudio is in
  // place.
  auto* channel = static_cast<test::RecordingChannel*>(manager->ActiveMusicSource());
  EXPECT_EQ(channel->ClipName(), "Main");
  EXPECT_EQ(channel->plays, 1);
  EXPECT_FALSE(manager->pendingMusic);
  EXPECT_TRUE(log.Matching(LogLevel::Warning, {}).empty());
  manager->PlayMusic("Boss");  // still a plain unknown name afterwards
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"Music named 'Boss' not found!"}).size(), 1u);
}

TEST_F(AudioCacheTest, OnlyTheMenusEffectsAreMadeBeforeLoadReturnsTheRestFollowAndAreKept) {
  const AudioContent fresh = Fresh();
  AudioContent::LoadOptions options;
  options.cache = cache;
  options.effectsInBackground = true;
  {
    AudioContent content = AudioContent::Load(ContentDir(data.Path()), kRate, options);
    ASSERT_TRUE(content.pendingEffects);
    // Both entries are listed from the start, in the order of the data; an effect still being made
    // lacks only its clip. That is why the wait below watches pendingEffects and not the length of
    // the list.
    ASSERT_EQ(content.sfxList.size(), 2u);
    ASSERT_TRUE(content.sfxList[0].clip);  // UI_ButtonClick: the menu plays it
    EXPECT_TRUE(SameSamples(*content.sfxList[0].clip, *fresh.sfxList[0].clip));

    test::TestAudio audio;
    Engine engine;
    FixedStepDriver driver(engine);
    AudioManager* manager = content.CreateManager(engine.scene());
    content.pendingEffects.reset();  // the manager holds the only reference now
    driver.Step();
    for (int i = 0; i < 20000 && manager->pendingEffects; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      driver.Step();
    }
    ASSERT_FALSE(manager->pendingEffects);
    for (size_t i = 0; i < fresh.sfxList.size(); ++i) {
      ASSERT_TRUE(manager->sfxList[i].clip) << i;
      EXPECT_TRUE(SameSamples(*manager->sfxList[i].clip, *fresh.sfxList[i].clip)) << i;
    }
  }
  // Kept once all were made: the next start has every effect at once.
  log.Clear();
  // The same options again, background work included, but with every effect in the cache there is
  // nothing left to leave pending.
  const AudioContent again = AudioContent::Load(ContentDir(data.Path()), kRate, options);
  EXPECT_FALSE(again.pendingEffects);
  ExpectSameClips(again, fresh);
  EXPECT_EQ(log.Matching(LogLevel::Debug, {"sound effects from"}).size(), 1u);
}

TEST_F(AudioCacheTest, AnEffectPlayedBeforeItIsMadeIsMadeThenAndPlays) {
  const AudioContent fresh = Fresh();
  AudioContent::LoadOptions options;
  options.effectsInBackground = true;
  AudioContent content = AudioContent::Load(ContentDir(data.Path()), kRate, options);
  test::TestAudio audio;
  Engine engine;
  AudioManager* manager = content.CreateManager(engine.scene());
  // No frame has run: whatever the worker has done, the entry has no clip of its own yet.
  EXPECT_FALSE(manager->sfxList[1].clip);
  // The clip has to be in the entry by the time this returns, whether or not the worker got to it
  // first, and the sound must be played once rather than dropped.
  manager->PlaySFX("Misc_CoinCollected");
  ASSERT_TRUE(manager->sfxList[1].clip);
  EXPECT_TRUE(SameSamples(*manager->sfxList[1].clip, *fresh.sfxList[1].clip));
  auto* channel = static_cast<test::RecordingChannel*>(manager->sfxList[1].source);
  ASSERT_EQ(channel->oneShots.size(), 1u);
  EXPECT_EQ(channel->oneShots[0].clip, "Misc_CoinCollected");
  EXPECT_TRUE(log.Matching(LogLevel::Warning, {}).empty());
}

TEST_F(AudioCacheTest, MusicWhoseWorkerWasNotStartedIsMadeWhenTaken) {
  const AudioContent fresh = Fresh();
  const MusicLibrary library = LoadMusicLibrary(data.Path() / "music.json");
  // The last argument leaves the worker unstarted, so nothing is done yet and Take() has to see to
  // the making itself.
  MusicMaker waiting({{library.music[0], 1}}, kRate, CacheStore(), false);
  EXPECT_FALSE(waiting.Done());
  std::vector<Music> made = waiting.Take();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(SameSamples(*made[0].clip, *fresh.musicList[0].clip));

  MusicMaker started({{library.music[0], 1}}, kRate, CacheStore(), false);
  started.Start();
  started.Start();  // once is enough; a second call changes nothing
  made = started.Take();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(SameSamples(*made[0].clip, *fresh.musicList[0].clip));
  // Read after Take(), so the answer does not depend on how far the worker had got.
  EXPECT_TRUE(started.Done());
}

}  // namespace
}  // namespace sv
