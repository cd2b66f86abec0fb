/*
 * Opens the game's audio output without a sound card and plays a looping tone through it. One test
 * steps the device frame by frame and measures the file it recorded; the other checks that a
 * channel reports playing and stopped correctly.
 */
#include "platform/openal/audio_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/audio/wav_file.h"
#include "support/signal_measure.h"

namespace sv {
namespace {

// One second of sound, so a whole number of hertz gives whole cycles and the loop joins without a
// jump in phase.
ClipRef Tone(int rate, double hz) {
  std::vector<float> samples(static_cast<size_t>(rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
  }
  return std::make_shared<AudioClip>(AudioClip::FromFloats("", rate, samples));
}

TEST(AudioOutputTest, CaptureRecordsTheFramesTheGameRan) {
  // The process id keeps test runs going on side by side from writing to the same file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("starvane_output_" + std::to_string(::getpid()) + ".wav");
  {
    auto device = OpenAudioOutput(true, path.string());
    ASSERT_TRUE(device);
    auto channel = device->CreateChannel();
    channel->SetClip(Tone(device->SampleRate(), 600.0));
    channel->SetLoop(true);
    channel->Play();
    // Thirty steps of a sixtieth are half a second, which is why half the sample rate is expected
    // below.
    for (int frame = 0; frame < 30; ++frame) device->Update(1.0f / 60.0f);
  }  // closing the device finishes the file
  WavData wav;
  std::string error;
  ASSERT_TRUE(ReadWav(path, wav, error)) << error;
  std::filesystem::remove(path);
  const auto heard = test::ChannelOf(wav.samples, wav.channels, 0);
  EXPECT_NEAR(static_cast<double>(heard.size()), wav.sampleRate / 2.0, 1.0);
  EXPECT_NEAR(test::ZeroCrossingFrequency(heard, wav.sampleRate), 600.0, 6.0);
}

TEST(AudioOutputTest, HeadlessOutputHasWorkingChannels) {
  auto device = OpenAudioOutput(true, "");
  ASSERT_TRUE(device);
  auto channel = device->CreateChannel();
  channel->SetClip(Tone(device->SampleRate(), 440.0));
  channel->SetLoop(true);
  channel->Play();
  EXPECT_TRUE(channel->IsPlaying());
  channel->Stop();
  EXPECT_FALSE(channel->IsPlaying());
}

}  // namespace
}  // namespace sv
