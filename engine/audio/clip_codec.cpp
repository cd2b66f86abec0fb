/*
 * Packs clips into one byte string and unpacks it again: a 32-bit clip count, then for each clip
 * its name, rate, sample count and raw samples. The decoder takes the fields in the order the
 * encoder puts them, so both must change together.
 */
#include "engine/audio/clip_codec.h"

#include <cstdint>
#include <cstring>

#include "engine/cache/byte_io.h"

namespace sv {
namespace {

bool DecodeOne(ByteReader& in, AudioClip& clip) {
  int32_t rate = 0;
  uint64_t count = 0;
  std::string_view data;
  if (!in.GetText(clip.name) || !in.Get(rate) || rate <= 0 || !in.Get(count)) return false;
  // Bounding the count before doubling it keeps the product from wrapping round to a small length
  // that the data could satisfy.
  if (count > SIZE_MAX / sizeof(int16_t) || !in.Take(count * sizeof(int16_t), data)) return false;
  clip.sampleRate = rate;
  clip.pcm.resize(count);
  if (count > 0) std::memcpy(clip.pcm.data(), data.data(), data.size());
  return true;
}

}  // namespace

std::string EncodeClips(const std::vector<const AudioClip*>& clips) {
  size_t size = sizeof(uint32_t);
  for (const AudioClip* clip : clips)
    size += 16 + clip->name.size() + clip->pcm.size() * sizeof(int16_t);
  ByteWriter out;
  out.Reserve(size);
  out.Put<uint32_t>(static_cast<uint32_t>(clips.size()));
  for (const AudioClip* clip : clips) {
    out.PutText(clip->name).Put<int32_t>(clip->sampleRate).Put<uint64_t>(clip->pcm.size());
    out.PutBytes(
        {reinterpret_cast<const char*>(clip->pcm.data()), clip->pcm.size() * sizeof(int16_t)});
  }
  return std::move(out.Bytes());
}

bool DecodeClips(std::string_view bytes, std::vector<AudioClip>& clips) {
  clips.clear();
  ByteReader in(bytes);
  uint32_t count = 0;
  if (!in.Get(count)) return false;
  // Gathered apart, so a failure at a later clip leaves the caller's list empty, not half filled.
  std::vector<AudioClip> decoded;
  for (uint32_t i = 0; i < count; ++i) {
    AudioClip clip;
    if (!DecodeOne(in, clip)) return false;
    decoded.push_back(std::move(clip));
  }
  if (!in.AtEnd()) return false;
  clips = std::move(decoded);
  return true;
}

}  // namespace sv
