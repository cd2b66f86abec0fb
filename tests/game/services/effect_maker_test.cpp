/*
 * Checks how sound effects are synthesised on demand, taken over ready-made, or produced by a
 * background worker that also writes them to a cache. Three short beeps serve as designs, and a
 * clip is judged by rendering its design again and comparing the samples. Effects are addressed by
 * their position in the design list, and cached clips keep that order.
 */
#include "game/services/effect_maker.h"

#include <gtest/gtest.h>

#include "engine/audio/clip_codec.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

constexpr int kRate = 8000;

SoundDesign Beep(const std::string& name, float frequency) {
  SoundDesign design;
  design.name = name;
  SynthVoice voice;
  voice.wave = Waveform::Square;
  voice.frequency = frequency;
  voice.decay = 0.05f;
  design.layers.push_back(voice);
  return design;
}

std::vector<SoundDesign> Beeps() {
  return {Beep("low", 300.0f), Beep("mid", 600.0f), Beep("high", 1200.0f)};
}

// Samples are compared exactly, which relies on the synthesiser giving the same output for the
// same design and rate. A null clip ends only this helper, not the calling test.
void ExpectSynthesised(const ClipRef& clip, const SoundDesign& design) {
  ASSERT_TRUE(clip) << design.name;
  const AudioClip want = SoundSynth::Render(design, kRate);
  EXPECT_EQ(clip->name, want.name);
  EXPECT_EQ(clip->pcm, want.pcm) << design.name;
}

TEST(EffectMakerTest, WithoutAWorkerEachEffectIsMadeWhenFirstAskedFor) {
  EffectMaker maker(Beeps(), {}, kRate, CacheStore(), 1, false);
  EXPECT_FALSE(maker.IfMade(1));
  ExpectSynthesised(maker.Get(1), Beeps()[1]);
  EXPECT_EQ(maker.IfMade(1), maker.Get(1));  // made once, then the same clip
  EXPECT_FALSE(maker.IfMade(0));
  // Only effect 1 exists at this point; Done turns true once 0 and 2 have been asked for as well.
  EXPECT_FALSE(maker.Done());
  ExpectSynthesised(maker.Get(0), Beeps()[0]);
  ExpectSynthesised(maker.Get(2), Beeps()[2]);
  EXPECT_TRUE(maker.Done());
  EXPECT_FALSE(maker.Get(3));  // no such effect
}

TEST(EffectMakerTest, ClipsMadeAlreadyAreKeptAsTheyAre) {
  auto given = std::make_shared<const AudioClip>(SoundSynth::Render(Beeps()[0], kRate));
  // One clip is given for three designs, and it is matched to design 0 by position.
  EffectMaker maker(Beeps(), {given}, kRate, CacheStore(), 1, false);
  EXPECT_EQ(maker.IfMade(0), given);
  EXPECT_EQ(maker.Get(0), given);
}

TEST(EffectMakerTest, TheWorkerMakesEveryEffectAndKeepsThemAllInTheCache) {
  testing::TempDir dir;
  const CacheStore cache(dir.Path());
  {
    EffectMaker maker(Beeps(), {}, kRate, cache, 42, true);
    // Asked for while the worker runs: made here or waited for, the same clip either way.
    ExpectSynthesised(maker.Get(2), Beeps()[2]);
    ExpectSynthesised(maker.Get(0), Beeps()[0]);
  }  // the worker is done once the maker goes
  std::string payload, problem;
  // The entry is looked up under 42, the number the maker was built with. Loading has to wait
  // until the maker's scope has closed, because the worker may still be writing before that.
  ASSERT_EQ(cache.Load(EffectMaker::kCacheEntry, 42, payload, problem), CacheStore::Lookup::Hit)
      << problem;
  std::vector<AudioClip> kept;
  ASSERT_TRUE(DecodeClips(payload, kept));
  ASSERT_EQ(kept.size(), 3u);
  for (size_t i = 0; i < kept.size(); ++i) {
    ExpectSynthesised(std::make_shared<const AudioClip>(kept[i]), Beeps()[i]);
  }
}

}  // namespace
}  // namespace sv
