#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/music_synth.h"
#include "engine/audio/sound_synth.h"

namespace sv {

// One entry of the sound list: how it plays and how it is made.
struct SoundDefinition {
  std::string name;
  float volume = 1.0f;
  float minPitch = 1.0f;
  float maxPitch = 1.0f;
  bool loop = false;
  SoundDesign design;
};

struct SoundLibrary {
  float sfxMasterVolume = 0.0f;
  std::vector<SoundDefinition> sounds;
};

struct MusicDefinition {
  std::string name;
  MusicPattern pattern;
};

struct MusicLibrary {
  float musicMasterVolume = 0.0f;
  std::vector<MusicDefinition> music;
};

// Each returns an empty string on success, otherwise one line naming the file, the
// entry, the field as a JSON pointer and what was expected; `out` is then unchanged.
std::string ParseSoundLibrary(std::string_view json, const std::string& fileName,
                              SoundLibrary& out);
std::string ParseMusicLibrary(std::string_view json, const std::string& fileName,
                              MusicLibrary& out);
std::string LoadSoundLibrary(const std::filesystem::path& file, SoundLibrary& out);
std::string LoadMusicLibrary(const std::filesystem::path& file, MusicLibrary& out);

}  // namespace sv
