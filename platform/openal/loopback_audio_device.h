#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/limiter.h"
#include "engine/audio/wav_file.h"
#include "platform/openal/openal_audio_device.h"

namespace sv {

// OpenAL mixing into memory instead of a sound card (ALC_SOFT_loopback): it needs
// no hardware, advances only when asked, and can record what the game plays.
class LoopbackAudioDevice : public OpenALAudioDevice {
 public:
  // Mono output when OpenAL offers it, otherwise stereo. Null with `error` set when
  // the loopback extension is missing.
  static std::unique_ptr<LoopbackAudioDevice> Open(int sampleRate, std::string& error);
  ~LoopbackAudioDevice() override;

  int Channels() const { return channels_; }
  // Mixes the next `frames` frames of everything playing, through the limiter; interleaved.
  std::vector<float> Render(size_t frames);

  // From now on Update also writes the mixed sound to a WAV file.
  bool StartCapture(const std::filesystem::path& file, std::string& error);
  bool StopCapture();
  size_t CapturedFrames() const { return writer_.FramesWritten(); }
  // How far the mix lags what was played: the limiter's look-ahead.
  size_t LatencyFrames() const { return limiter_.LatencyFrames(); }

  // Mixes the sound of `realDeltaTime` seconds (fractions of a frame carry over).
  void Update(float realDeltaTime) override;
  // While paused nothing is mixed: sounds hold where they are and a capture records silence.
  void SetPaused(bool paused) override { paused_ = paused; }

 private:
  LoopbackAudioDevice(std::shared_ptr<OpenALContext> context, int channels, void* render)
      : OpenALAudioDevice(std::move(context)),
        channels_(channels),
        render_(render),
        limiter_(SampleRate(), channels) {}
  int channels_;
  void* render_;  // alcRenderSamplesSOFT
  // OpenAL mixes float without a limit; the limiter keeps the sum below full scale.
  Limiter limiter_;
  double pendingFrames_ = 0.0;
  bool paused_ = false;
  WavWriter writer_;
};

}  // namespace sv
