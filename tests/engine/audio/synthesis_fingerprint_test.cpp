// The game's music and every effect must keep sounding as they did when these fingerprints
// were recorded: a change to how they are made (block mixing, 16-bit storage) may move a
// sample by a step of the 16-bit scale, never more.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/audio/sound_library.h"
#include "support/clip_fingerprint.h"

namespace sv {
namespace {

constexpr int kRate = 44100;
const std::string kData = std::string(STARVANE_SOURCE_DIR) + "/data";
const std::string kPrints =
    std::string(STARVANE_SOURCE_DIR) + "/tests/data/audio/game_clip_fingerprints.txt";

std::vector<test::ClipFingerprint> RenderGameClips() {
  std::vector<test::ClipFingerprint> prints;
  for (const SoundDefinition& sound : LoadSoundLibrary(kData + "/sounds.json").sounds) {
    const AudioClip clip = SoundSynth::Render(sound.design, kRate);
    prints.push_back(test::ClipFingerprint::Of(clip.name, clip.pcm));
  }
  for (const MusicDefinition& music : LoadMusicLibrary(kData + "/music.json").music) {
    const AudioClip clip = MusicSynth::Render(music.pattern, kRate);
    prints.push_back(test::ClipFingerprint::Of(clip.name, clip.pcm));
  }
  return prints;
}

TEST(SynthesisFingerprintTest, GameClipsSoundAsRecorded) {
  std::ifstream in(kPrints);
  ASSERT_TRUE(in) << kPrints;
  std::map<std::string, test::ClipFingerprint> recorded;
  test::ClipFingerprint print;
  while (test::ClipFingerprint::Read(in, print)) recorded[print.name] = print;
  ASSERT_FALSE(recorded.empty());

  // One step of the 16-bit scale is 3e-5; a few steps on every sample of a block would move
  // a projection by about 1e-4, a changed waveform by the block's loudness (0.01 and up).
  for (const test::ClipFingerprint& got : RenderGameClips()) {
    const auto want = recorded.find(got.name);
    ASSERT_NE(want, recorded.end()) << got.name << " has no recorded fingerprint";
    for (const std::string& line : test::Differences(want->second, got, 1e-4, 1e-3)) {
      ADD_FAILURE() << line;
    }
    recorded.erase(want);
  }
  for (const auto& [name, unused] : recorded) ADD_FAILURE() << name << " is no longer made";
}

// Records the fingerprints again, for a deliberate change of the game's sound:
//   starvane_tests --gtest_also_run_disabled_tests
//     --gtest_filter=SynthesisFingerprintTest.DISABLED_Record
TEST(SynthesisFingerprintTest, DISABLED_Record) {
  std::ofstream out(kPrints);
  ASSERT_TRUE(out) << kPrints;
  for (const test::ClipFingerprint& print : RenderGameClips()) print.Write(out);
}

}  // namespace
}  // namespace sv
