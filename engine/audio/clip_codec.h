#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sv {

// Clips as bytes, exactly (names, rates and every sample), for keeping synthesised sound
// between runs. Decoding checks every length against the data and fails on anything that does
// not add up, leaving `clips` empty.
std::string EncodeClips(const std::vector<const AudioClip*>& clips);
bool DecodeClips(std::string_view bytes, std::vector<AudioClip>& clips);

}  // namespace sv
