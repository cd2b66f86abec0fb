/*
 * Measures what the OpenAL device really mixes, by having it render into memory instead of to a
 * speaker. Sound advances only by the frames a test asks for, through Listen or Update, so clip
 * ends, overlaps and pauses fall at known places and not by the clock. The checks then look at
 * frequency, loudness or silence in one channel, and for captures at the written file.
 */
#include "platform/openal/loopback_audio_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/audio/sound_synth.h"
#include "engine/audio/wav_file.h"
#include "platform/openal/openal_audio_channel.h"
#include "support/signal_measure.h"

namespace sv {
namespace {

constexpr int kRate = 44100;

ClipRef SineClip(double frequency, double seconds, float amplitude = 0.5f) {
  std::vector<float> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] =
        amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
  }
  return std::make_shared<AudioClip>(AudioClip::FromFloats("sine", kRate, samples));
}

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = LoopbackAudioDevice::Open(kRate, error);
    // A fatal failure here keeps gtest from running the test body, so the tests can use device
    // without a check.
    ASSERT_TRUE(device) << error;
  }
  // The first channel of what the device mixes next.
  std::vector<float> Listen(double seconds) {
    // Each call carries on where the last one ended. Calling it and dropping the result is how the
    // tests let time pass.
    const auto mixed = device->Render(static_cast<size_t>(seconds * kRate));
    return test::ChannelOf(mixed, device->Channels(), 0);
  }
  // What is still under way when a sound stops: the limiter's look-ahead.
  void PassLatency() { Listen(static_cast<double>(device->LatencyFrames()) / kRate); }
  // The gain OpenAL gives a centred mono source on one output channel.
  double OutputGain() const { return device->Channels() == 1 ? 1.0 : std::sqrt(0.5); }

  // Made anew for each test. The channels are locals of the test body, so they are gone before the
  // fixture lets go of the device.
  std::unique_ptr<LoopbackAudioDevice> device;
};

struct PitchVolumeCase {
  float pitch;
  float volume;
};

class LoopbackPitchVolumeTest : public LoopbackTest,
                                public ::testing::WithParamInterface<PitchVolumeCase> {};

TEST_P(LoopbackPitchVolumeTest, ClipIsHeardAtItsPitchAndLoudness) {
  const PitchVolumeCase c = GetParam();
  auto channel = device->CreateChannel();
  // At pitch 2 this clip lasts one second, still longer than the 0.55 s rendered below, so its end
  // never falls into the measurement.
  channel->SetClip(SineClip(441.0, 2.0));
  channel->SetPitch(c.pitch);
  channel->SetVolume(c.volume);
  channel->Play();
  ASSERT_TRUE(channel->IsPlaying());
  Listen(0.05);  // past the start
  const std::vector<float> heard = Listen(0.5);

  EXPECT_NEAR(test::ZeroCrossingFrequency(heard, kRate), 441.0 * c.pitch, 441.0 * c.pitch * 0.01);
  // A sine's RMS is its amplitude over the root of two. For volume 0.5 on a stereo device that is
  // 0.354 * 0.5 * 0.707, about 0.125.
  const double expectedRms = 0.5 / std::sqrt(2.0) * c.volume * OutputGain();
  EXPECT_NEAR(test::Rms(heard), expectedRms, expectedRms * 0.05);
}

// Both volumes are tried at both pitches, so a pitch that changed the loudness, or the reverse,
// would show.
INSTANTIATE_TEST_SUITE_P(PitchAndVolume, LoopbackPitchVolumeTest,
                         ::testing::Values(PitchVolumeCase{1.0f, 1.0f}, PitchVolumeCase{1.0f, 0.5f},
                                           PitchVolumeCase{2.0f, 1.0f},
                                           PitchVolumeCase{2.0f, 0.5f}));

TEST_F(LoopbackTest, ClipEndsUnlessLoopedAndPlayRestartsIt) {
  auto channel = device->CreateChannel();
  channel->SetClip(SineClip(441.0, 0.2));
  channel->Play();
  Listen(0.3);
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_LT(test::Rms(Listen(0.1)), 1e-4);

  channel->SetLoop(true);
  // The clip had run out by itself, so this Play has to begin it again. The second rendered next
  // is five times its length, which only a loop can fill.
  channel->Play();
  Listen(1.0);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_GT(test::Rms(Listen(0.1)), 0.1);
  channel->Stop();
  EXPECT_FALSE(channel->IsPlaying());
  // IsPlaying turns false at once, but frames already in the limiter still come out and would
  // spoil the silence check.
  PassLatency();
  EXPECT_LT(test::Rms(Listen(0.1)), 1e-4);
}

TEST_F(LoopbackTest, OneShotsOverlapEachOtherAndTheClip) {
  auto channel = device->CreateChannel();
  channel->SetClip(SineClip(441.0, 2.0, 0.2f));
  channel->Play();
  const ClipRef shot = SineClip(882.0, 1.0, 0.2f);
  channel->PlayOneShot(shot, 1.0f);
  Listen(0.1);
  channel->PlayOneShot(shot, 0.5f);
  const std::vector<float> heard = Listen(0.2);
  // The count of one-shots is read from the concrete class. The cast is unchecked and relies on
  // this device creating OpenALAudioChannel objects.
  auto* al = static_cast<OpenALAudioChannel*>(channel.get());
  EXPECT_EQ(al->OneShotsPlaying(), 2u);
  EXPECT_TRUE(channel->IsPlaying());
  const double gain = OutputGain();
  EXPECT_NEAR(test::ToneAmplitude(heard, kRate, 441.0), 0.2 * gain, 0.02 * gain);
  // Two one-shots of the same clip, 0.1 s apart: their sum depends on the phase
  // between them, so the clip's own tone is the check; the shots must add something.
  EXPECT_GT(test::ToneAmplitude(heard, kRate, 882.0), 0.05 * gain);

  // Stop has to end the one-shots as well as the clip, and they had most of their second left to
  // play.
  channel->Stop();
  EXPECT_EQ(al->OneShotsPlaying(), 0u);
  PassLatency();
  EXPECT_LT(test::Rms(Listen(0.1)), 1e-4);
}

TEST_F(LoopbackTest, VolumeReachesOneShotsStillRingingButPitchStaysWithEach) {
  auto channel = device->CreateChannel();
  channel->SetPitch(1.0f);
  channel->PlayOneShot(SineClip(441.0, 1.0), 1.0f);
  Listen(0.05);
  channel->SetPitch(2.0f);  // the next one-shot's pitch
  // The shot would be heard at 882 Hz here if the new pitch reached it.
  EXPECT_NEAR(test::ZeroCrossingFrequency(Listen(0.2), kRate), 441.0, 5.0);
  channel->SetVolume(0.0f);
  Listen(0.05);  // OpenAL glides to a new gain over about 46 ms, so it does not click
  // Only 0.4 s of the one-second shot has been rendered by now, so the silence comes from the
  // volume and not from the shot's end.
  EXPECT_LT(test::Rms(Listen(0.1)), 1e-3);
}

TEST_F(LoopbackTest, RapidOneShotsReuseASmallPool) {
  auto channel = device->CreateChannel();
  const ClipRef shot = SineClip(441.0, 1.0, 0.05f);
  // Forty shots 0.01 s apart take 0.4 s and each lasts a second, so none ends by itself and the
  // count can only be held down by the limit.
  for (int i = 0; i < 40; ++i) {
    channel->PlayOneShot(shot, 1.0f);
    Listen(0.01);
  }
  auto* al = static_cast<OpenALAudioChannel*>(channel.get());
  EXPECT_EQ(al->OneShotsPlaying(), OpenALAudioChannel::kMaxOneShots);
  // The newest shot is among those sounding: the oldest gave way.
  EXPECT_GT(test::Rms(Listen(0.05)), 0.01);
}

TEST_F(LoopbackTest, LoopingSoundCarriesOnAcrossItsEndWithoutAClick) {
  SoundDesign design;
  design.name = "rising";
  design.loop = true;
  design.loopLength = 0.25f;
  SynthVoice glide;
  glide.frequency = 200.0f;
  glide.shepardOctaves = 4;
  design.layers = {glide};
  auto clip = std::make_shared<AudioClip>(SoundSynth::Render(design, kRate));
  auto channel = device->CreateChannel();
  channel->SetClip(clip);
  channel->SetLoop(true);
  channel->Play();
  Listen(0.1);
  const std::vector<float> heard = Listen(0.6);  // crosses the loop's end twice
  const size_t seam = clip->pcm.size() - static_cast<size_t>(0.1 * kRate);
  double atSeam = 0.0;
  for (size_t i = seam - 2; i < seam + 2; ++i) {
    atSeam = std::max(atSeam, std::abs(static_cast<double>(heard[i + 1]) - heard[i]));
  }
  // Silence would pass the step check below, so the sound has to be there first.
  EXPECT_GT(test::Rms(heard), 0.1);
  // A click is a jump between neighbouring samples. The sound's own largest step before the seam
  // is the measure, so no fixed threshold has to suit the waveform.
  EXPECT_LE(atSeam, test::LargestStep(std::span<const float>(heard).subspan(0, seam - 10)));
}

TEST_F(LoopbackTest, CaptureWritesWhatUpdateMixes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("starvane_capture_" + std::to_string(::getpid()) + ".wav");
  std::string error;
  ASSERT_TRUE(device->StartCapture(path, error)) << error;
  auto channel = device->CreateChannel();
  channel->SetClip(SineClip(441.0, 2.0));
  channel->Play();
  // Sixty steps of a sixtieth make one second, 735 frames each at 44100.
  for (int frame = 0; frame < 60; ++frame) device->Update(1.0f / 60.0f);
  // The capture is closed before the file is read back.
  ASSERT_TRUE(device->StopCapture());

  WavData wav;
  ASSERT_TRUE(ReadWav(path, wav, error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(wav.sampleRate, kRate);
  EXPECT_EQ(wav.channels, device->Channels());
  const std::vector<float> heard = test::ChannelOf(wav.samples, wav.channels, 0);
  EXPECT_NEAR(static_cast<double>(heard.size()), kRate, 1.0);  // one second, no frame lost
  EXPECT_NEAR(test::ZeroCrossingFrequency(heard, kRate), 441.0, 4.0);
}

TEST_F(LoopbackTest, APauseHoldsEverySoundWhereItIsAndTheCaptureHearsSilence) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("starvane_paused_" + std::to_string(::getpid()) + ".wav");
  std::string error;
  ASSERT_TRUE(device->StartCapture(path, error)) << error;
  auto channel = device->CreateChannel();
  channel->SetClip(SineClip(441.0, 0.5));
  channel->Play();
  // Adding a half rounds to the nearest frame, so a product just under a whole number does not
  // lose one. The three runs give 15, 60 and 12 frames, 1.45 s in all.
  auto Run = [&](float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame)
      device->Update(1.0f / 60.0f);
  };
  Run(0.25f);
  device->SetPaused(true);
  Run(1.0f);  // longer than what is left of the clip
  // A paused channel still counts as playing. The clip had 0.25 s left and the pause lasts a
  // second, so it would have ended had it gone on.
  EXPECT_TRUE(channel->IsPlaying());
  device->SetPaused(false);
  Run(0.2f);
  ASSERT_TRUE(device->StopCapture());

  WavData wav;
  ASSERT_TRUE(ReadWav(path, wav, error)) << error;
  std::filesystem::remove(path);
  const std::vector<float> heard = test::ChannelOf(wav.samples, wav.channels, 0);
  // This has to be fatal: Part cuts out ranges up to 1.44 s without checking them against the
  // length.
  ASSERT_NEAR(static_cast<double>(heard.size()), 1.45 * kRate, 2.0);
  auto Part = [&](double from, double to) {
    return std::vector<float>(heard.begin() + static_cast<long>(from * kRate),
                              heard.begin() + static_cast<long>(to * kRate));
  };
  EXPECT_GT(test::Rms(Part(0.0, 0.25)), 0.1);
  // The range starts 0.01 s after the pause begins, and the next one 0.01 s after it ends, to
  // leave out the sound still passing through the device.
  EXPECT_LT(test::Rms(Part(0.26, 1.25)), 1e-6);
  EXPECT_GT(test::Rms(Part(1.26, 1.44)), 0.1);  // the clip goes on after the pause
}

TEST(LoopbackCaptureTest, UnwritablePathIsAClearError) {
  std::string error;
  auto device = LoopbackAudioDevice::Open(kRate, error);
  ASSERT_TRUE(device) << error;
  EXPECT_FALSE(device->StartCapture("/nonexistent-dir/x.wav", error));
  // The message has to name the path, so the player can see which file could not be written.
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
  device->Update(0.1f);  // still mixes, writes nothing
  EXPECT_EQ(device->CapturedFrames(), 0u);
}

}  // namespace
}  // namespace sv
