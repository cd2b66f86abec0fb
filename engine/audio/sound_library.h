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

// Each reads one file's text (`fileName` names it in messages) or the file itself, and throws a
// ContentError naming the file, the field as a JSON pointer and what was expected.
SoundLibrary ParseSoundLibrary(std::string_view text, const std::string& fileName);
MusicLibrary ParseMusicLibrary(std::string_view text, const std::string& fileName);
SoundLibrary LoadSoundLibrary(const std::filesystem::path& file);
MusicLibrary LoadMusicLibrary(const std::filesystem::path& file);

}  // namespace sv
