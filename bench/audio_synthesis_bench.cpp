// Start-up cost of the game's sound: every effect and the music are synthesised from
// data when the game starts.
#include <benchmark/benchmark.h>

#include "engine/audio/sound_library.h"

namespace {

const std::string kData = std::string(STARVANE_SOURCE_DIR) + "/data";

void BM_RenderEveryEffect(benchmark::State& state) {
  sv::SoundLibrary library;
  if (!sv::LoadSoundLibrary(kData + "/sounds.json", library).empty()) {
    state.SkipWithError("data/sounds.json does not load");
    return;
  }
  for (auto _ : state) {
    for (const sv::SoundDefinition& sound : library.sounds) {
      benchmark::DoNotOptimize(sv::SoundSynth::Render(sound.design, 44100));
    }
  }
}
BENCHMARK(BM_RenderEveryEffect)->Unit(benchmark::kMillisecond);

void BM_RenderMusic(benchmark::State& state) {
  sv::MusicLibrary library;
  if (!sv::LoadMusicLibrary(kData + "/music.json", library).empty()) {
    state.SkipWithError("data/music.json does not load");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(sv::MusicSynth::Render(library.music[0].pattern, 44100));
  }
}
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
