/*
 * Round-trips audio clips through the codec, then feeds it damaged bytes, which must be refused
 * and leave no clips in the output.
 */
#include "engine/audio/clip_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sv {
namespace {

TEST(ClipCodec, EverySampleOfEveryClipComesBack) {
  // Both ends of the 16-bit range are here, as -32768 has no positive counterpart; the next clip
  // has neither name nor samples.
  AudioClip tone{"Player_Shoot", 44100, {0, -1, 1, 32767, -32767, -32768, 12345}};
  AudioClip empty{"", 22050, {}};
  AudioClip music{"Main", 48000, std::vector<int16_t>(10000)};
  for (size_t i = 0; i < music.pcm.size(); ++i) music.pcm[i] = ToPcm(std::sin(0.01f * i));
  std::vector<AudioClip> back;
  ASSERT_TRUE(DecodeClips(EncodeClips({&tone, &empty, &music}), back));
  ASSERT_EQ(back.size(), 3u);
  const AudioClip* originals[] = {&tone, &empty, &music};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].name, originals[i]->name);
    EXPECT_EQ(back[i].sampleRate, originals[i]->sampleRate);
    EXPECT_EQ(back[i].pcm, originals[i]->pcm) << back[i].name;
  }
}

TEST(ClipCodec, BytesThatDoNotAddUpAreRefused) {
  AudioClip clip{"UI_ButtonClick", 44100, std::vector<int16_t>(64, 16384)};
  const std::string good = EncodeClips({&clip});
  std::string hugeCount = good;
  // Overwrites the leading clip count with 0x7fffffff, far more clips than the bytes could hold.
  hugeCount.replace(0, 4, std::string("\xff\xff\xff\x7f", 4));
  std::string zeroRate = good;
  // The rate follows the count, the name's length and its 14 letters, at offset 4 + 4 + 14 = 22.
  zeroRate.replace(4 + 4 + clip.name.size(), 4, std::string(4, '\0'));
  for (const std::string& bad : {std::string(), good.substr(0, 3), good.substr(0, good.size() - 1),
                                 good + '\0', hugeCount, zeroRate}) {
    // Starts with one clip, so an empty vector afterwards shows that the failed decode cleared it.
    std::vector<AudioClip> back(1);
    EXPECT_FALSE(DecodeClips(bad, back)) << bad.size();
    EXPECT_TRUE(back.empty());
  }
}

}  // namespace
}  // namespace sv
