// Start-up cost of the game's sound: every effect and the music are synthesised from
// data when the game starts (the menu's effects before the first frame, the rest beside it).
#include <benchmark/benchmark.h>

#include "engine/audio/sound_library.h"
#include "engine/data/content_error.h"

namespace {

const std::string kData = std::string(STARVANE_SOURCE_DIR) + "/data";

void BM_RenderEveryEffect(benchmark::State& state) {
  sv::SoundLibrary library;
  try {
    library = sv::LoadSoundLibrary(kData + "/sounds.json");
  } catch (const sv::ContentError& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    for (const sv::SoundDefinition& sound : library.sounds) {
      benchmark::DoNotOptimize(sv::SoundSynth::Render(sound.design, 44100));
    }
  }
}
BENCHMARK(BM_RenderEveryEffect)->Unit(benchmark::kMillisecond);

// What is left of the synthesis before the first frame: the effects the menu plays.
void BM_RenderMenuEffects(benchmark::State& state) {
  sv::SoundLibrary library;
  try {
    library = sv::LoadSoundLibrary(kData + "/sounds.json");
  } catch (const sv::ContentError& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    for (const sv::SoundDefinition& sound : library.sounds) {
      if (!sound.name.starts_with("UI_")) continue;
      benchmark::DoNotOptimize(sv::SoundSynth::Render(sound.design, 44100));
    }
  }
}
BENCHMARK(BM_RenderMenuEffects)->Unit(benchmark::kMillisecond);

void BM_RenderMusic(benchmark::State& state) {
  sv::MusicLibrary library;
  try {
    library = sv::LoadMusicLibrary(kData + "/music.json");
  } catch (const sv::ContentError& e) {
    state.SkipWithError(e.what());
    return;
  }
  const auto piece = static_cast<size_t>(state.range(0));
  if (piece >= library.music.size()) {
    state.SkipWithError("no such piece");
    return;
  }
  state.SetLabel(library.music[piece].name);
  for (auto _ : state) {
    benchmark::DoNotOptimize(sv::MusicSynth::Render(library.music[piece].pattern, 44100));
  }
}
// Each piece of the game's music: the menu's ambient loop beside the run's track.
BENCHMARK(BM_RenderMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
