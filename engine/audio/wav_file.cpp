/*
 * Converts between float samples and 16-bit PCM WAV files. Open writes a 44-byte header whose data
 * size is zero, Write appends samples and counts frames, and Close seeks back to fill in both size
 * fields from that count. ReadWav shares only the byte helpers with the writer: it loads the whole
 * file and walks its chunks until a format has been followed by data. Numbers are packed byte by
 * byte, so the files are little-endian on any machine.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace sv {
namespace {

void PutU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
uint32_t GetU32(const unsigned char* p) {
  // Only the top byte needs widening: as a signed int, 128 << 24 would overflow, while the lower
  // three shifts fit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t GetU16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr size_t kHeaderSize = 44;

void BuildHeader(unsigned char* h, int sampleRate, int channels, uint32_t dataBytes) {
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so 44 - 8 = 36 header bytes are added to the
  // data.
  PutU32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 1);  // PCM
  PutU16(h + 22, static_cast<uint16_t>(channels));
  PutU32(h + 24, static_cast<uint32_t>(sampleRate));
  // Bytes per second, then bytes per frame: 48000 Hz in stereo gives 192000 and 4.
  PutU32(h + 28, static_cast<uint32_t>(sampleRate * channels * 2));
  PutU16(h + 32, static_cast<uint16_t>(channels * 2));
  PutU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, dataBytes);
}

}  // namespace

bool WavWriter::Open(const std::filesystem::path& file, int sampleRate, int channels) {
  // Finishes a file still open from an earlier Open; whatever error that leaves is cleared next.
  Close();
  error_.clear();
  if (sampleRate <= 0 || channels < 1 || channels > 8) {
    error_ = file.string() + ": unsupported format";
    return false;
  }
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) {
    error_ = file.string() + ": cannot be created: " + std::strerror(errno);
    return false;
  }
  path_ = file;
  channels_ = channels;
  frames_ = 0;
  unsigned char header[kHeaderSize];
  BuildHeader(header, sampleRate, channels, 0);
  // The rate is kept in the header written now; Close patches only the sizes.
  if (std::fwrite(header, 1, kHeaderSize, file_) != kHeaderSize) {
    error_ = file.string() + ": write failed";
    return false;
  }
  return true;
}

bool WavWriter::Write(std::span<const float> samples) {
  if (!file_) return false;
  std::vector<unsigned char> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    const float s = std::clamp(samples[i], -1.0f, 1.0f);
    // Scaling by 32767 maps 1 to 32767 and -1 to -32767, so -32768 is not produced. The cast to
    // unsigned keeps the bit pattern: -1 is stored as FF FF.
    PutU16(&bytes[2 * i], static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    error_ = path_.string() + ": write failed";
    return false;
  }
  // Samples must come in whole frames, since the division drops a remainder and Close derives the
  // data size from this count.
  frames_ += samples.size() / static_cast<size_t>(channels_);
  return true;
}

bool WavWriter::Close() {
  // Closing again is harmless: it only reports whether an error is on record, such as one from a
  // failed Open.
  if (!file_) return error_.empty();
  const uint32_t dataBytes = static_cast<uint32_t>(frames_ * channels_ * 2);
  unsigned char sizes[4];
  bool ok = true;
  PutU32(sizes, 36 + dataBytes);
  ok = ok && std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(sizes, 1, 4, file_) == 4;
  PutU32(sizes, dataBytes);
  ok = ok && std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(sizes, 1, 4, file_) == 4;
  // fclose stands first so that the file is closed even when patching a size failed.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok && error_.empty()) error_ = path_.string() + ": could not be finished";
  return ok;
}

bool ReadWav(const std::filesystem::path& file, WavData& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = file.string() + ": not a WAV file";
    return false;
  }
  WavData data;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = GetU32(&bytes[at + 4]);
    const size_t body = at + 8;
    // A chunk that claims more bytes than the file holds ends the walk, and the file is reported
    // as having no PCM data.
    if (body + size > bytes.size()) break;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
      if (GetU16(&bytes[body]) != 1 || GetU16(&bytes[body + 14]) != 16) {
        error = file.string() + ": only 16-bit PCM is read";
        return false;
      }
      data.channels = GetU16(&bytes[body + 2]);
      data.sampleRate = static_cast<int>(GetU32(&bytes[body + 4]));
      haveFormat = true;
    } else if (std::memcmp(&bytes[at], "data", 4) == 0 && haveFormat) {
      data.samples.resize(size / 2);
      for (size_t i = 0; i < data.samples.size(); ++i) {
        // Mirrors the scale in Write; a -32768 from another program comes out slightly below -1.
        data.samples[i] = static_cast<int16_t>(GetU16(&bytes[body + 2 * i])) / 32767.0f;
      }
      // The caller's data is replaced only here, so a failed read leaves it as it was.
      out = std::move(data);
      return true;
    }
    // Chunks start at even offsets: a body at 44 with 5 bytes is followed by a pad byte, and the
    // next chunk is at 50.
    at = body + size + (size & 1);
  }
  error = file.string() + ": no PCM data";
  return false;
}

}  // namespace sv
