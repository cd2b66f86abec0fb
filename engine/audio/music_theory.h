#pragma once
#include <string_view>
#include <vector>

namespace sv {

// A note name such as "A4", "C#5" or "Bb3" as a MIDI number (A4 = 69). False when malformed.
bool ParseNoteName(std::string_view name, int& midi);
double MidiToFrequency(double midi);

// A chord symbol of one bar: a root and the intervals above it.
struct Chord {
  int root = 0;  // pitch class, C = 0
  int third = 4;
  int fifth = 7;
  int seventh = -1;  // -1: none
  bool minor = false;

  // The pitch classes sounded by the whole chord, root first.
  std::vector<int> Tones() const;
  // Semitones above the root for a chord-tone digit of a step pattern
  // ('1' root, '2' second, '3' third, '4' fourth, '5' fifth, '6' sixth, '7' seventh,
  // '8' octave, '9' ninth); -1 for any other character.
  int Interval(char degree) const;
};

// "Am", "F", "Cmaj7", "G7", "Em7", "Dsus2", "Dsus4", "Bdim"; false when not understood.
bool ParseChord(std::string_view symbol, Chord& out);

}  // namespace sv
