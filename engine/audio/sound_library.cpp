/*
 * Turns the JSON text of a sound list or a music list into filled structs and stops at the first
 * field that breaks a rule. The Load functions read a file and hand its text to the Parse
 * functions, which walk the entries; each goes through ReadSound or ReadMusic, and both rely on
 * ReadVoice for their synth voices. Optional values fall back to a default, many of them taken
 * from the struct being filled. Several checks mirror what the synthesiser can render, so the two
 * must change together. In a music entry, chords and instruments must be read before the tracks,
 * which are checked against them.
 */
#include "engine/audio/sound_library.h"

#include <cmath>
#include <sstream>

#include "engine/data/data_file.h"
#include "engine/data/json_document.h"
#include "engine/data/unique_names.h"

namespace sv {
namespace {

// Where a voice will be played. ReadVoice uses it to refuse fields that have no place there: a
// LoopingEffect may have no envelope, glide or delay, an Instrument no delay, and an Effect may
// use every field.
enum class VoiceUse { Effect, LoopingEffect, Instrument };

// Shared by pitches and filter cutoffs. 0 lies outside the range, which is why fields that can be
// switched off go through OffOrNumber instead of Number.
constexpr float kMinHz = 20.0f, kMaxHz = 20000.0f;

NumberLimits Between(float min, float max) {
  return NumberLimits::Between(min, max);
}

float Number(const JsonReader& r, std::string_view key, float fallback, float min, float max) {
  return r.OptionalFloat(key, fallback, Between(min, max));
}

// A cutoff or target frequency: 0 (off, also when left out) or a value in [min, max].
float OffOrNumber(const JsonReader& r, std::string_view key, float min, float max) {
  const JsonReader field = r.Field(key);
  if (!field.IsPresent()) return 0.0f;
  // Read without limits first, because 0 is a valid answer although it lies below min. With limits
  // of 20 to 20000, 0 means off, 5 fails and 20 passes.
  const float value = field.AsFloat(NumberLimits::Any());
  if (value == 0.0f) return 0.0f;
  if (value < min || value > max) field.FailExpected("0 (off) or " + Between(min, max).Describe());
  return value;
}

std::string Text(const JsonReader& r, std::string_view key, const std::string& fallback) {
  const JsonReader field = r.Field(key);
  return field.IsPresent() ? field.AsString() : fallback;
}

// The entries of a list of `min` to `max` entries.
std::vector<JsonReader> List(const JsonReader& r, std::string_view key, size_t min, size_t max) {
  const JsonReader field = r.Field(key);
  const std::string expected =
      "a list of " + std::to_string(min) + " to " + std::to_string(max) + " entries";
  // A missing list fails just like one of the wrong length, so a caller with an optional list must
  // test for the field first, as ReadVoice does for partials.
  if (!field.IsPresent()) field.FailExpected(expected);
  std::vector<JsonReader> entries = field.AsArray();
  if (entries.size() < min || entries.size() > max) field.FailExpected(expected);
  return entries;
}

// Tests for presence, not value: even a "delay" of 0 is refused, with `why` as the reason.
void Forbid(const JsonReader& r, std::initializer_list<const char*> keys, const char* why) {
  for (const char* key : keys) {
    const JsonReader field = r.Field(key);
    if (field.IsPresent()) field.Fail("expected no \"" + std::string(key) + "\" here: " + why);
  }
}

SynthVoice ReadVoice(const JsonReader& r, VoiceUse use) {
  // A new voice field needs an entry here as well as a read below, or files that use it are
  // rejected.
  r.ExpectOnlyFields({"wave",      "frequency",     "frequencyEnd", "sweepTime",    "jumpTime",
                      "jumpRatio", "vibratoDepth",  "vibratoRate",  "tremoloDepth", "tremoloRate",
                      "duty",      "noiseMix",      "lowpass",      "lowpassEnd",   "resonance",
                      "highpass",  "attack",        "decay",        "sustain",      "release",
                      "duration",  "delay",         "gain",         "unison",       "detune",
                      "partials",  "shepardOctaves"});
  // In loop mode VoiceStream keeps the envelope at 1 and skips glides and jumps, and SoundSynth
  // applies no delay. These fields would be ignored without a word, so they are refused instead.
  if (use == VoiceUse::LoopingEffect) {
    Forbid(r,
           {"attack", "decay", "sustain", "release", "duration", "delay", "frequencyEnd",
            "sweepTime", "jumpTime", "jumpRatio", "lowpassEnd"},
           "a looping sound sounds steadily, with no envelope, glide or delay");
  }
  if (use == VoiceUse::Instrument) Forbid(r, {"delay"}, "an instrument starts with its notes");

  // Starts from the struct's defaults, which the reads below pass back in as fallbacks.
  SynthVoice v;
  const JsonReader wave = r.Field("wave");
  if (!ParseWaveform(wave.AsString(), v.wave)) {
    wave.FailExpected("one of sine, square, saw, triangle, noise, crackle");
  }
  v.frequency = Number(r, "frequency", v.frequency, kMinHz, kMaxHz);
  v.frequencyEnd = OffOrNumber(r, "frequencyEnd", kMinHz, kMaxHz);
  v.sweepTime = Number(r, "sweepTime", v.sweepTime, 0.0f, 10.0f);
  v.jumpTime = Number(r, "jumpTime", v.jumpTime, 0.0f, 10.0f);
  v.jumpRatio = Number(r, "jumpRatio", v.jumpRatio, 0.1f, 10.0f);
  v.vibratoDepth = Number(r, "vibratoDepth", v.vibratoDepth, 0.0f, 12.0f);
  v.vibratoRate = Number(r, "vibratoRate", v.vibratoRate, 0.0f, 50.0f);
  v.tremoloDepth = Number(r, "tremoloDepth", v.tremoloDepth, 0.0f, 1.0f);
  v.tremoloRate = Number(r, "tremoloRate", v.tremoloRate, 0.0f, 50.0f);
  v.duty = Number(r, "duty", v.duty, 0.01f, 0.99f);
  v.noiseMix = Number(r, "noiseMix", v.noiseMix, 0.0f, 1.0f);
  v.lowpass = OffOrNumber(r, "lowpass", kMinHz, kMaxHz);
  v.lowpassEnd = OffOrNumber(r, "lowpassEnd", kMinHz, kMaxHz);
  // The stream scales the cutoff by the ratio of end to start, so an end without a start would
  // have no effect.
  if (v.lowpassEnd > 0.0f && v.lowpass == 0.0f) {
    r.Field("lowpass").FailExpected("a cutoff to glide from (lowpassEnd is set)");
  }
  // VoiceStream turns this into a filter Q of 0.7071 + 8 * resonance, so the limit of 0.95 caps Q
  // at about 8.3.
  v.resonance = Number(r, "resonance", v.resonance, 0.0f, 0.95f);
  v.highpass = OffOrNumber(r, "highpass", kMinHz, kMaxHz);
  v.attack = Number(r, "attack", v.attack, 0.0f, 10.0f);
  v.decay = Number(r, "decay", v.decay, 0.0f, 10.0f);
  v.sustain = Number(r, "sustain", v.sustain, 0.0f, 1.0f);
  v.release = Number(r, "release", v.release, 0.0f, 10.0f);
  // The range starts at 0 while the default is -1, which HeldTime reads as attack + decay. Leaving
  // the field out asks for that; an explicit 0 means no held time at all.
  v.duration = Number(r, "duration", v.duration, 0.0f, 30.0f);
  v.delay = Number(r, "delay", v.delay, 0.0f, 30.0f);
  v.gain = Number(r, "gain", v.gain, 0.0f, 1.0f);
  v.unison = r.OptionalInt("unison", v.unison, IntRange::Between(1, 8));
  v.detune = Number(r, "detune", v.detune, 0.0f, 100.0f);
  // The list may be left out but not be empty. Its entries come on top of the voice's own pitch,
  // which VoiceStream adds by itself with ratio 1 and gain 1.
  if (r.Field("partials").IsPresent()) {
    for (const JsonReader& p : List(r, "partials", 1, 16)) {
      p.ExpectOnlyFields({"ratio", "gain"});
      Partial partial;
      partial.ratio = p.RequireFloat("ratio", Between(0.1f, 32.0f));
      partial.gain = p.RequireFloat("gain", Between(0.0f, 1.0f));
      v.partials.push_back(partial);
    }
  }
  v.shepardOctaves = r.OptionalInt("shepardOctaves", 0, IntRange::Between(0, 10));
  if (v.shepardOctaves > 0) {
    // ShepardSample draws a triangle or else a sine, so any other wave would be played as a sine.
    if (v.wave != Waveform::Sine && v.wave != Waveform::Triangle) {
      wave.FailExpected("sine or triangle for an endless glide (shepardOctaves)");
    }
    // The highest partial of the glide ends shepardOctaves above the base. A frequency of 440 with
    // 5 octaves tops out at 14080 Hz and passes; with 6 it would reach 28160 Hz and fails.
    if (v.frequency * std::exp2(static_cast<float>(v.shepardOctaves)) > kMaxHz) {
      r.Field("shepardOctaves")
          .FailExpected("few enough octaves to stay below 20000 Hz above frequency");
    }
  }
  return v;
}

SoundDefinition ReadSound(const JsonReader& r, UniqueNames& names) {
  r.ExpectOnlyFields(
      {"name", "volume", "minPitch", "maxPitch", "loop", "peak", "loopLength", "layers"});
  SoundDefinition s;
  s.name = names.Take(r.Field("name"));
  s.volume = Number(r, "volume", 1.0f, 0.0f, 1.0f);
  s.minPitch = r.RequireFloat("minPitch", Between(0.1f, 4.0f));
  s.maxPitch = r.RequireFloat("maxPitch", Between(0.1f, 4.0f));
  // Equal values pass and leave a single pitch.
  if (s.maxPitch < s.minPitch) r.Field("maxPitch").FailExpected("a number not below minPitch");
  s.loop = r.OptionalBool("loop", false);
  // The design carries the name too because SoundSynth derives its random seed from it, so
  // renaming a sound can change its noise.
  s.design.name = s.name;
  s.design.loop = s.loop;
  s.design.peak = Number(r, "peak", s.design.peak, 0.01f, 0.95f);
  // A loop has to state its length, since the default of 0 is no usable period. For other sounds
  // Render never reads the value, so giving one is treated as a mistake.
  if (s.loop) {
    s.design.loopLength = r.RequireFloat("loopLength", Between(0.05f, 30.0f));
  } else if (r.Field("loopLength").IsPresent()) {
    r.Field("loopLength").Fail("expected no loop length: only a looping sound has one");
  }
  for (const JsonReader& layer : List(r, "layers", 1, 16)) {
    layer.AsObject();
    s.design.layers.push_back(
        ReadVoice(layer, s.loop ? VoiceUse::LoopingEffect : VoiceUse::Effect));
  }
  return s;
}

// Accepts a pattern that repeats evenly within a bar or fills whole bars. With 16 steps per bar,
// lengths 4, 8, 16 and 32 fit, while 12 and 24 do not. The test for an empty pattern must come
// first, as it guards the division by length; stepsPerBar must not be 0.
bool PatternLengthFits(size_t length, int stepsPerBar) {
  const size_t bar = static_cast<size_t>(stepsPerBar);
  return length > 0 && (length % bar == 0 || bar % length == 0);
}

// Splits the text at white space and reads each word as name, colon and step count. "A4:4 r:12"
// gives one note and one rest, 16 steps in all. A rest keeps the default midi value of Note.
std::vector<MusicTrack::Note> ReadMelody(const JsonReader& field, int stepsPerBar) {
  const std::string text = field.AsString();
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
      // Only one or two digits get past this line, so std::stoi below can neither throw nor
      // overflow. The colon test above has already ruled out an empty count, and "A4:4:2" fails
      // here because of its second colon.
      good = steps.find_first_not_of("0123456789") == std::string::npos && steps.size() <= 2;
      if (good) note.steps = std::stoi(steps);
      good = good && note.steps >= 1 && (name == "r" || ParseNoteName(name, note.midi));
    }
    if (!good) {
      field.FailExpected(
          "notes like \"A4:4\" or rests like \"r:2\" (name, colon, 1 to 99 steps); '" + word +
          "' is not one");
    }
    total += note.steps;
    notes.push_back(note);
  }
  // With 16 steps per bar a total of 32 passes and 30 fails. The empty test is needed as well,
  // because a total of 0 would count as whole bars.
  if (notes.empty() || total % stepsPerBar != 0) {
    field.FailExpected("whole bars of " + std::to_string(stepsPerBar) +
                       " steps (these notes last " + std::to_string(total) + ")");
  }
  return notes;
}

// Needs the instruments and chords of `p` to be filled in already: the instrument is looked up by
// name and the number of chords limits the bars.
MusicTrack ReadTrack(const JsonReader& r, const MusicPattern& p) {
  r.ExpectOnlyFields({"instrument", "steps", "hits", "melody", "low", "bars", "gate", "volume",
                      "duck", "sidechain", "echo"});
  MusicTrack t;
  const JsonReader instrument = r.Field("instrument");
  t.instrument = instrument.AsString();
  if (!p.instruments.count(t.instrument)) {
    instrument.FailExpected("the name of an instrument of this music");
  }
  const bool hasSteps = r.Field("steps").IsPresent(), hasHits = r.Field("hits").IsPresent();
  // Adds the three flags as 0 or 1, so both a track without notes and one with two sources are
  // caught.
  const int kinds = hasSteps + hasHits + r.Field("melody").IsPresent();
  if (kinds != 1) r.Field("steps").FailExpected("exactly one of steps, hits or melody");
  const int spb = p.StepsPerBar();
  if (hasSteps || hasHits) {
    const JsonReader field = r.Field(hasHits ? "hits" : "steps");
    t.kind = hasHits ? MusicTrack::Kind::Hits : MusicTrack::Kind::Steps;
    t.pattern = field.AsString();
    const char* allowed = hasHits ? "Xxo." : "123456789x-.";
    if (t.pattern.find_first_not_of(allowed) != std::string::npos) {
      field.FailExpected(hasHits ? "only X (accent), x, o (ghost) and . (rest)"
                                 : "only chord tones 1-9, x (whole chord), - (hold) and . (rest)");
    }
    if (!PatternLengthFits(t.pattern.size(), spb)) {
      field.FailExpected("a length that divides a bar of " + std::to_string(spb) +
                         " steps or is whole bars (it has " + std::to_string(t.pattern.size()) +
                         ")");
    }
  } else {
    t.kind = MusicTrack::Kind::Melody;
    t.melody = ReadMelody(r.Field("melody"), spb);
  }
  const std::string low = Text(r, "low", "C3");
  if (!ParseNoteName(low, t.lowNote)) {
    r.Field("low").FailExpected("a note name such as \"C3\" or \"F#2\"");
  }
  const int bars = static_cast<int>(p.chords.size());
  // One chord stands for one bar, so a track without "bars" plays through the whole chord list.
  t.toBar = bars;
  if (r.Field("bars").IsPresent()) {
    const JsonReader field = r.Field("bars");
    const std::string expected = "[first, end) with 0 <= first < end <= " + std::to_string(bars);
    const std::vector<JsonReader> range = List(r, "bars", 2, 2);
    // Taken without limits so that the three conditions on the pair share one message. With 8
    // chords, [2, 6) covers bars 2 to 5, [0, 8) is the whole piece, and [3, 3) fails because it is
    // empty.
    const int first = range[0].AsInt(IntRange::Any());
    const int end = range[1].AsInt(IntRange::Any());
    if (first < 0 || end > bars || first >= end) field.FailExpected(expected);
    t.fromBar = first;
    t.toBar = end;
  }
  t.gate = Number(r, "gate", 1.0f, 0.05f, 1.0f);
  t.volume = Number(r, "volume", 1.0f, 0.0f, 2.0f);
  t.duck = Number(r, "duck", 0.0f, 0.0f, 1.0f);
  t.sidechain = r.OptionalBool("sidechain", false);
  if (r.Field("echo").IsPresent()) {
    const JsonReader e = r.RequireObject("echo");
    e.ExpectOnlyFields({"steps", "feedback", "mix"});
    t.echo.steps = e.RequireInt("steps", IntRange::Between(1, 64));
    t.echo.feedback = Number(e, "feedback", t.echo.feedback, 0.0f, 0.9f);
    t.echo.mix = Number(e, "mix", t.echo.mix, 0.0f, 1.0f);
  }
  return t;
}

// Fills the pattern in a fixed order: the timing gives the length check its step duration, and
// ReadTrack then looks into the finished chords and instruments.
MusicDefinition ReadMusic(const JsonReader& r, UniqueNames& names) {
  r.ExpectOnlyFields(
      {"name", "tempo", "stepsPerBeat", "beatsPerBar", "peak", "chords", "instruments", "tracks"});
  MusicDefinition m;
  m.name = names.Take(r.Field("name"));
  MusicPattern& p = m.pattern;
  p.name = m.name;
  p.tempo = r.RequireFloat("tempo", Between(40.0f, 240.0f));
  p.stepsPerBeat = r.OptionalInt("stepsPerBeat", p.stepsPerBeat, IntRange::Between(1, 8));
  p.beatsPerBar = r.OptionalInt("beatsPerBar", p.beatsPerBar, IntRange::Between(1, 12));
  p.peak = Number(r, "peak", p.peak, 0.05f, 0.95f);
  for (const JsonReader& entry : List(r, "chords", 1, 256)) {
    Chord chord;
    if (!ParseChord(entry.AsString(), chord)) {
      entry.FailExpected("a chord such as \"Am\", \"F\", \"Cmaj7\", \"G7\", \"Em7\", \"Dsus4\"");
    }
    p.chords.push_back(chord);
  }
  // Bars times steps per bar times seconds per step. 256 bars of 16 steps at 0.125 s last 512 s
  // and pass; at 0.15 s they would last 614.4 s and fail.
  if (p.chords.size() * p.StepsPerBar() * p.StepSeconds() > 600.0) {
    r.Field("chords").FailExpected("at most ten minutes of music");
  }
  const JsonReader instruments = r.RequireObject("instruments");
  // The keys become the names by which tracks choose their instrument.
  for (const std::string& key : instruments.Keys()) {
    const JsonReader voice = instruments.Field(key);
    voice.AsObject();
    p.instruments[key] = ReadVoice(voice, VoiceUse::Instrument);
  }
  for (const JsonReader& track : List(r, "tracks", 1, 64)) {
    track.AsObject();
    p.tracks.push_back(ReadTrack(track, p));
  }
  return m;
}

}  // namespace

SoundLibrary ParseSoundLibrary(std::string_view text, const std::string& fileName) {
  const JsonDocument document = JsonDocument::Parse(fileName, text);
  const JsonReader root = document.Root();
  root.ExpectOnlyFields({"sfxMasterVolume", "sounds"});
  SoundLibrary library;
  // Has to be given, so the struct's default of 0 cannot silence all effects by omission.
  library.sfxMasterVolume = root.RequireFloat("sfxMasterVolume", Between(0.0f, 1.0f));
  // One object serves the whole list, so that names are compared across entries and not just
  // within one.
  UniqueNames names("sound");
  for (const JsonReader& entry : List(root, "sounds", 1, 256)) {
    entry.AsObject();
    library.sounds.push_back(ReadSound(entry, names));
  }
  return library;
}

// Works like ParseSoundLibrary but with a name set of its own, so a piece of music may share its
// name with a sound.
MusicLibrary ParseMusicLibrary(std::string_view text, const std::string& fileName) {
  const JsonDocument document = JsonDocument::Parse(fileName, text);
  const JsonReader root = document.Root();
  root.ExpectOnlyFields({"musicMasterVolume", "music"});
  MusicLibrary library;
  library.musicMasterVolume = root.RequireFloat("musicMasterVolume", Between(0.0f, 1.0f));
  UniqueNames names("music");
  for (const JsonReader& entry : List(root, "music", 1, 64)) {
    entry.AsObject();
    library.music.push_back(ReadMusic(entry, names));
  }
  return library;
}

// The path is used both to read the file and as the name shown in error messages.
SoundLibrary LoadSoundLibrary(const std::filesystem::path& file) {
  return ParseSoundLibrary(ReadDataFile(file, file.string()), file.string());
}

MusicLibrary LoadMusicLibrary(const std::filesystem::path& file) {
  return ParseMusicLibrary(ReadDataFile(file, file.string()), file.string());
}

}  // namespace sv
