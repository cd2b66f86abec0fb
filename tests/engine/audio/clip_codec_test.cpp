#include "engine/audio/clip_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sv {
namespace {

TEST(ClipCodec, EveryBitOfEveryClipComesBack) {
  AudioClip tone{"Player_Shoot", 44100, {0.0f, -0.0f, 1.0f, -1.0f, 1e-38f, 0.123456789f}};
  tone.samples.push_back(std::numeric_limits<float>::denorm_min());
  AudioClip empty{"", 22050, {}};
  AudioClip music{"Main", 48000, std::vector<float>(10000)};
  for (size_t i = 0; i < music.samples.size(); ++i) music.samples[i] = std::sin(0.01f * i);
  std::vector<AudioClip> back;
  ASSERT_TRUE(DecodeClips(EncodeClips({&tone, &empty, &music}), back));
  ASSERT_EQ(back.size(), 3u);
  const AudioClip* originals[] = {&tone, &empty, &music};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].name, originals[i]->name);
    EXPECT_EQ(back[i].sampleRate, originals[i]->sampleRate);
    ASSERT_EQ(back[i].samples.size(), originals[i]->samples.size());
    for (size_t k = 0; k < back[i].samples.size(); ++k) {
      ASSERT_EQ(std::bit_cast<uint32_t>(back[i].samples[k]),
                std::bit_cast<uint32_t>(originals[i]->samples[k]))
          << back[i].name << " sample " << k;
    }
  }
}

TEST(ClipCodec, BytesThatDoNotAddUpAreRefused) {
  AudioClip clip{"UI_ButtonClick", 44100, std::vector<float>(64, 0.5f)};
  const std::string good = EncodeClips({&clip});
  std::string hugeCount = good;
  hugeCount.replace(0, 4, std::string("\xff\xff\xff\x7f", 4));
  std::string zeroRate = good;
  zeroRate.replace(4 + 4 + clip.name.size(), 4, std::string(4, '\0'));
  for (const std::string& bad : {std::string(), good.substr(0, 3), good.substr(0, good.size() - 1),
                                 good + '\0', hugeCount, zeroRate}) {
    std::vector<AudioClip> back(1);
    EXPECT_FALSE(DecodeClips(bad, back)) << bad.size();
    EXPECT_TRUE(back.empty());
  }
}

}  // namespace
}  // namespace sv
