/*
 * Turns note names and chord symbols into the numbers the synth plays. Both parsers first strip a
 * letter and accidental through one shared helper, then judge what is left: an octave digit or a
 * chord quality. A parsed chord holds semitone offsets from its root, from which its tones and
 * step digits are worked out.
 */
#include "engine/audio/music_theory.h"

#include <cmath>
#include <string>

namespace sv {
namespace {

// Consumes what it reads from the front of `text`, so the caller goes on with the remainder.
bool ParsePitchClass(std::string_view& text, int& pc) {
  if (text.empty()) return false;
  static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = text[0];
  if (letter < 'A' || letter > 'G') return false;
  pc = kLetters[letter - 'A'];
  text.remove_prefix(1);
  if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
    pc += text[0] == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  pc = (pc + 12) % 12;
  return true;
}

}  // namespace

bool ParseNoteName(std::string_view name, int& midi) {
  int pc = 0;
  if (!ParsePitchClass(name, pc)) return false;
  bool negative = false;
  if (!name.empty() && name[0] == '-') {
    negative = true;
    name.remove_prefix(1);
  }
  if (name.size() != 1 || name[0] < '0' || name[0] > '9') return false;
  const int octave = (name[0] - '0') * (negative ? -1 : 1);
  // Octave -1 starts at 0, so "A4" gives 12 * 5 + 9 = 69; "G#9" gives 128 and is refused, though
  // `midi` is already written.
  midi = 12 * (octave + 1) + pc;
  return midi >= 0 && midi <= 127;
}

double MidiToFrequency(double midi) {
  return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// Wrapped to 0..11, so not always rising: Am gives 9, 0, 4.
std::vector<int> Chord::Tones() const {
  std::vector<int> tones{root, (root + third) % 12, (root + fifth) % 12};
  if (seventh >= 0) tones.push_back((root + seventh) % 12);
  return tones;
}

int Chord::Interval(char degree) const {
  switch (degree) {
    case '1':
      return 0;
    case '2':
      return 2;
    case '3':
      return third;
    case '4':
      return 5;
    case '5':
      return fifth;
    case '6':
      return minor ? 8 : 9;
    case '7':
      // A chord without a seventh still answers '7', by its minor flag.
      return seventh >= 0 ? seventh : (minor ? 10 : 11);
    case '8':
      return 12;
    case '9':
      return 14;
    default:
      return -1;
  }
}

// Built in a local, so `out` keeps its old value on failure.
bool ParseChord(std::string_view symbol, Chord& out) {
  Chord chord;
  if (!ParsePitchClass(symbol, chord.root)) return false;
  const std::string quality(symbol);
  if (quality == "") {
  } else if (quality == "m") {
    chord.third = 3;
    chord.minor = true;
  } else if (quality == "7") {
    chord.seventh = 10;
  } else if (quality == "maj7") {
    chord.seventh = 11;
  } else if (quality == "m7") {
    chord.third = 3;
    chord.minor = true;
    chord.seventh = 10;
  } else if (quality == "sus2") {
    // The suspended note takes the third's place, so digit '3' plays it.
    chord.third = 2;
  } else if (quality == "sus4") {
    chord.third = 5;
  } else if (quality == "dim") {
    chord.third = 3;
    chord.fifth = 6;
    chord.minor = true;
  } else {
    return false;
  }
  out = chord;
  return true;
}

}  // namespace sv
