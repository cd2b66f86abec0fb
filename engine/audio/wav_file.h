#pragma once
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sv {

// Writes 16-bit PCM WAV files as the samples arrive; the sizes in the header are
// filled in by Close (or the destructor), so a capture may run for any length.
class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter() { Close(); }

  // False (with Error() saying why) when the file cannot be created.
  bool Open(const std::filesystem::path& file, int sampleRate, int channels);
  // Interleaved frames in -1..1; values beyond are clamped.
  bool Write(std::span<const float> samples);
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }
  size_t FramesWritten() const { return frames_; }
  const std::string& Error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  int channels_ = 1;
  size_t frames_ = 0;
  std::string error_;
};

// Reads a 16-bit PCM WAV file written by WavWriter (or any plain PCM16 file).
struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
};
bool ReadWav(const std::filesystem::path& file, WavData& out, std::string& error);

}  // namespace sv
