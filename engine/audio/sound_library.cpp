#include "engine/audio/sound_library.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/audio/json_field_reader.h"

namespace sv {
namespace {

using nlohmann::json;

enum class VoiceUse { Effect, LoopingEffect, Instrument };

constexpr float kMinHz = 20.0f, kMaxHz = 20000.0f;

void Forbid(JsonFieldReader& r, std::initializer_list<const char*> keys, const char* why) {
  for (const char* key : keys) {
    if (r.Has(key)) r.Fail(key, std::string("no such field: ") + why);
  }
}

SynthVoice ReadVoice(JsonFieldReader& r, VoiceUse use) {
  if (use == VoiceUse::LoopingEffect) {
    Forbid(r,
           {"attack", "decay", "sustain", "release", "duration", "delay", "frequencyEnd",
            "sweepTime", "jumpTime", "jumpRatio", "lowpassEnd"},
           "a looping sound sounds steadily, with no envelope, glide or delay");
  }
  if (use == VoiceUse::Instrument) Forbid(r, {"delay"}, "an instrument starts with its notes");

  SynthVoice v;
  const std::string wave = r.String("wave");
  if (!ParseWaveform(wave, v.wave)) {
    r.Fail("wave", "one of sine, square, saw, triangle, noise, crackle");
  }
  v.frequency = r.Number("frequency", v.frequency, kMinHz, kMaxHz);
  v.frequencyEnd = r.OffOrNumber("frequencyEnd", kMinHz, kMaxHz);
  v.sweepTime = r.Number("sweepTime", v.sweepTime, 0.0f, 10.0f);
  v.jumpTime = r.Number("jumpTime", v.jumpTime, 0.0f, 10.0f);
  v.jumpRatio = r.Number("jumpRatio", v.jumpRatio, 0.1f, 10.0f);
  v.vibratoDepth = r.Number("vibratoDepth", v.vibratoDepth, 0.0f, 12.0f);
  v.vibratoRate = r.Number("vibratoRate", v.vibratoRate, 0.0f, 50.0f);
  v.tremoloDepth = r.Number("tremoloDepth", v.tremoloDepth, 0.0f, 1.0f);
  v.tremoloRate = r.Number("tremoloRate", v.tremoloRate, 0.0f, 50.0f);
  v.duty = r.Number("duty", v.duty, 0.01f, 0.99f);
  v.noiseMix = r.Number("noiseMix", v.noiseMix, 0.0f, 1.0f);
  v.lowpass = r.OffOrNumber("lowpass", kMinHz, kMaxHz);
  v.lowpassEnd = r.OffOrNumber("lowpassEnd", kMinHz, kMaxHz);
  if (v.lowpassEnd > 0.0f && v.lowpass == 0.0f) r.Fail("lowpass", "a cutoff to glide from");
  v.resonance = r.Number("resonance", v.resonance, 0.0f, 0.95f);
  v.highpass = r.OffOrNumber("highpass", kMinHz, kMaxHz);
  v.attack = r.Number("attack", v.attack, 0.0f, 10.0f);
  v.decay = r.Number("decay", v.decay, 0.0f, 10.0f);
  v.sustain = r.Number("sustain", v.sustain, 0.0f, 1.0f);
  v.release = r.Number("release", v.release, 0.0f, 10.0f);
  v.duration = r.Number("duration", v.duration, 0.0f, 30.0f);
  v.delay = r.Number("delay", v.delay, 0.0f, 30.0f);
  v.gain = r.Number("gain", v.gain, 0.0f, 1.0f);
  v.unison = r.Integer("unison", v.unison, 1, 8);
  v.detune = r.Number("detune", v.detune, 0.0f, 100.0f);
  if (r.Has("partials")) {
    const json& list = r.Array("partials", 1, 16);
    for (size_t i = 0; i < list.size(); ++i) {
      JsonFieldReader p(list[i], r.PointerTo("partials") + "/" + std::to_string(i), r.Context());
      Partial partial;
      partial.ratio = p.RequiredNumber("ratio", 0.1f, 32.0f);
      partial.gain = p.RequiredNumber("gain", 0.0f, 1.0f);
      p.Finish();
      v.partials.push_back(partial);
    }
  }
  v.shepardOctaves = r.Integer("shepardOctaves", 0, 0, 10);
  if (v.shepardOctaves > 0) {
    if (v.wave != Waveform::Sine && v.wave != Waveform::Triangle) {
      r.Fail("wave", "sine or triangle for an endless glide (shepardOctaves)");
    }
    if (v.frequency * std::exp2(static_cast<float>(v.shepardOctaves)) > kMaxHz) {
      r.Fail("shepardOctaves", "few enough octaves to stay below 20000 Hz above frequency");
    }
  }
  r.Finish();
  return v;
}

// Reads the entry's name, unique among `names`; later errors name the entry by it.
std::string ReadName(JsonFieldReader& r, const std::string& kind, std::set<std::string>& names) {
  std::string name = r.String("name");
  r.SetContext(kind + " '" + name + "'");
  if (!names.insert(name).second) r.Fail("name", "a name no earlier " + kind + " has");
  return name;
}

std::string EntryNumber(const std::string& kind, const std::string& pointer) {
  return kind + " " + pointer.substr(pointer.rfind('/') + 1);
}

SoundDefinition ReadSound(const json& entry, const std::string& pointer,
                          std::set<std::string>& names) {
  JsonFieldReader r(entry, pointer, EntryNumber("sound", pointer));
  SoundDefinition s;
  s.name = ReadName(r, "sound", names);
  s.volume = r.Number("volume", 1.0f, 0.0f, 1.0f);
  s.minPitch = r.RequiredNumber("minPitch", 0.1f, 4.0f);
  s.maxPitch = r.RequiredNumber("maxPitch", 0.1f, 4.0f);
  if (s.maxPitch < s.minPitch) r.Fail("maxPitch", "a number not below minPitch");
  s.loop = r.Bool("loop", false);
  s.design.name = s.name;
  s.design.loop = s.loop;
  s.design.peak = r.Number("peak", s.design.peak, 0.01f, 0.95f);
  if (s.loop) {
    s.design.loopLength = r.RequiredNumber("loopLength", 0.05f, 30.0f);
  } else if (r.Has("loopLength")) {
    r.Fail("loopLength", "no such field: only a looping sound has a loop length");
  }
  const json& layers = r.Array("layers", 1, 16);
  for (size_t i = 0; i < layers.size(); ++i) {
    JsonFieldReader lr(layers[i], r.PointerTo("layers") + "/" + std::to_string(i), r.Context());
    s.design.layers.push_back(ReadVoice(lr, s.loop ? VoiceUse::LoopingEffect : VoiceUse::Effect));
  }
  r.Finish();
  return s;
}

bool PatternLengthFits(size_t length, int stepsPerBar) {
  const size_t bar = static_cast<size_t>(stepsPerBar);
  return length > 0 && (length % bar == 0 || bar % length == 0);
}

std::vector<MusicTrack::Note> ReadMelody(JsonFieldReader& r, int stepsPerBar) {
  const std::string text = r.String("melody");
  std::vector<MusicTrack::Note> notes;
  std::istringstream words(text);
  std::string word;
  int total = 0;
  while (words >> word) {
    const size_t colon = word.find(':');
    MusicTrack::Note note;
    bool good = colon != std::string::npos && colon + 1 < word.size();
    if (good) {
      const std::string name = word.substr(0, colon);
      const std::string steps = word.substr(colon + 1);
      good = steps.find_first_not_of("0123456789") == std::string::npos && steps.size() <= 2;
      if (good) note.steps = std::stoi(steps);
      good = good && note.steps >= 1 && (name == "r" || ParseNoteName(name, note.midi));
    }
    if (!good) {
      r.Fail("melody", "notes like \"A4:4\" or rests like \"r:2\" (name, colon, 1 to 99 steps); '" +
                           word + "' is not one");
    }
    total += note.steps;
    notes.push_back(note);
  }
  if (notes.empty() || total % stepsPerBar != 0) {
    r.Fail("melody", "whole bars of " + std::to_string(stepsPerBar) + " steps (these notes last " +
                         std::to_string(total) + ")");
  }
  return notes;
}

MusicTrack ReadTrack(JsonFieldReader& r, const MusicPattern& p) {
  MusicTrack t;
  t.instrument = r.String("instrument");
  if (!p.instruments.count(t.instrument)) r.Fail("instrument", "the name of an instrument above");
  const int kinds = r.Has("steps") + r.Has("hits") + r.Has("melody");
  if (kinds != 1) r.Fail("steps", "exactly one of steps, hits or melody");
  const int spb = p.StepsPerBar();
  if (r.Has("steps") || r.Has("hits")) {
    const bool hits = r.Has("hits");
    const char* key = hits ? "hits" : "steps";
    t.kind = hits ? MusicTrack::Kind::Hits : MusicTrack::Kind::Steps;
    t.pattern = r.String(key);
    const char* allowed = hits ? "Xxo." : "123456789x-.";
    if (t.pattern.find_first_not_of(allowed) != std::string::npos) {
      r.Fail(key, hits ? "only X (accent), x, o (ghost) and . (rest)"
                       : "only chord tones 1-9, x (whole chord), - (hold) and . (rest)");
    }
    if (!PatternLengthFits(t.pattern.size(), spb)) {
      r.Fail(key, "a length that divides a bar of " + std::to_string(spb) +
                      " steps or is whole bars (it has " + std::to_string(t.pattern.size()) + ")");
    }
  } else {
    t.kind = MusicTrack::Kind::Melody;
    t.melody = ReadMelody(r, spb);
  }
  const std::string low = r.String("low", "C3");
  if (!ParseNoteName(low, t.lowNote)) r.Fail("low", "a note name such as \"C3\" or \"F#2\"");
  const int bars = static_cast<int>(p.chords.size());
  t.toBar = bars;
  if (r.Has("bars")) {
    const json& range = r.Array("bars", 2, 2);
    if (!range[0].is_number_integer() || !range[1].is_number_integer() || range[0].get<int>() < 0 ||
        range[1].get<int>() > bars || range[0].get<int>() >= range[1].get<int>()) {
      r.Fail("bars", "[first, end) with 0 <= first < end <= " + std::to_string(bars));
    }
    t.fromBar = range[0].get<int>();
    t.toBar = range[1].get<int>();
  }
  t.gate = r.Number("gate", 1.0f, 0.05f, 1.0f);
  t.volume = r.Number("volume", 1.0f, 0.0f, 2.0f);
  t.duck = r.Number("duck", 0.0f, 0.0f, 1.0f);
  t.sidechain = r.Bool("sidechain", false);
  if (r.Has("echo")) {
    JsonFieldReader e(r.Object("echo"), r.PointerTo("echo"), r.Context());
    t.echo.steps = e.Integer("steps", 0, 1, 64);
    if (!e.Has("steps")) e.Fail("steps", "a whole number from 1 to 64");
    t.echo.feedback = e.Number("feedback", t.echo.feedback, 0.0f, 0.9f);
    t.echo.mix = e.Number("mix", t.echo.mix, 0.0f, 1.0f);
    e.Finish();
  }
  r.Finish();
  return t;
}

MusicDefinition ReadMusic(const json& entry, const std::string& pointer,
                          std::set<std::string>& names) {
  JsonFieldReader r(entry, pointer, EntryNumber("music", pointer));
  MusicDefinition m;
  m.name = ReadName(r, "music", names);
  MusicPattern& p = m.pattern;
  p.name = m.name;
  p.tempo = r.RequiredNumber("tempo", 40.0f, 240.0f);
  p.stepsPerBeat = r.Integer("stepsPerBeat", p.stepsPerBeat, 1, 8);
  p.beatsPerBar = r.Integer("beatsPerBar", p.beatsPerBar, 1, 12);
  p.peak = r.Number("peak", p.peak, 0.05f, 0.95f);
  const json& chords = r.Array("chords", 1, 256);
  for (size_t i = 0; i < chords.size(); ++i) {
    Chord chord;
    if (!chords[i].is_string() || !ParseChord(chords[i].get<std::string>(), chord)) {
      r.FailAt(r.PointerTo("chords") + "/" + std::to_string(i),
               "a chord such as \"Am\", \"F\", \"Cmaj7\", \"G7\", \"Em7\", \"Dsus4\"", chords[i]);
    }
    p.chords.push_back(chord);
  }
  if (p.chords.size() * p.StepsPerBar() * p.StepSeconds() > 600.0) {
    r.Fail("chords", "at most ten minutes of music");
  }
  const json& instruments = r.Object("instruments");
  for (auto it = instruments.begin(); it != instruments.end(); ++it) {
    JsonFieldReader ir(it.value(), r.PointerTo("instruments") + "/" + JsonPointerToken(it.key()),
                       r.Context());
    p.instruments[it.key()] = ReadVoice(ir, VoiceUse::Instrument);
  }
  const json& tracks = r.Array("tracks", 1, 64);
  for (size_t i = 0; i < tracks.size(); ++i) {
    JsonFieldReader tr(tracks[i], r.PointerTo("tracks") + "/" + std::to_string(i), r.Context());
    p.tracks.push_back(ReadTrack(tr, p));
  }
  r.Finish();
  return m;
}

template <typename Library, typename ReadBody>
std::string Parse(std::string_view text, const std::string& fileName, Library& out,
                  ReadBody readBody) {
  json document;
  try {
    document = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    return fileName + ": not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what();
  }
  try {
    Library library;
    readBody(document, library);
    out = std::move(library);
    return "";
  } catch (const DataFieldError& e) {
    return fileName + ": " + e.what();
  }
}

std::string ReadFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot be read";
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return "";
}

}  // namespace

std::string ParseSoundLibrary(std::string_view text, const std::string& fileName,
                              SoundLibrary& out) {
  return Parse(text, fileName, out, [](const json& document, SoundLibrary& library) {
    JsonFieldReader r(document, "", "");
    library.sfxMasterVolume = r.RequiredNumber("sfxMasterVolume", 0.0f, 1.0f);
    const json& sounds = r.Array("sounds", 1, 256);
    std::set<std::string> names;
    for (size_t i = 0; i < sounds.size(); ++i) {
      library.sounds.push_back(ReadSound(sounds[i], "/sounds/" + std::to_string(i), names));
    }
    r.Finish();
  });
}

std::string ParseMusicLibrary(std::string_view text, const std::string& fileName,
                              MusicLibrary& out) {
  return Parse(text, fileName, out, [](const json& document, MusicLibrary& library) {
    JsonFieldReader r(document, "", "");
    library.musicMasterVolume = r.RequiredNumber("musicMasterVolume", 0.0f, 1.0f);
    const json& music = r.Array("music", 1, 64);
    std::set<std::string> names;
    for (size_t i = 0; i < music.size(); ++i) {
      library.music.push_back(ReadMusic(music[i], "/music/" + std::to_string(i), names));
    }
    r.Finish();
  });
}

std::string LoadSoundLibrary(const std::filesystem::path& file, SoundLibrary& out) {
  std::string text;
  if (std::string error = ReadFile(file, text); !error.empty()) return error;
  return ParseSoundLibrary(text, file.string(), out);
}

std::string LoadMusicLibrary(const std::filesystem::path& file, MusicLibrary& out) {
  std::string text;
  if (std::string error = ReadFile(file, text); !error.empty()) return error;
  return ParseMusicLibrary(text, file.string(), out);
}

}  // namespace sv
