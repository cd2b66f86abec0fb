/*
 * Checks the sound and music data in two ways: the game's own files are loaded and measured, and
 * small valid documents are broken in one place at a time to see what the loader reports. In the
 * second way, a parameterized test edits the good document through a JSON pointer, dumps it to
 * text, parses that and inspects the message of the ContentError. The message must open with the
 * file name, then name the field and what was expected there. The case tables rely on the contents
 * of the good documents, so the two change together.
 */
#include "engine/audio/sound_library.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/content_error.h"
#include "support/recording_audio.h"
#include "support/signal_measure.h"

namespace sv {
namespace {

const std::string kDataDir = std::string(STARVANE_SOURCE_DIR) + "/data";

TEST(SoundLibraryTest, GameDataHoldsEverySoundTheGamePlays) {
  const SoundLibrary sounds = LoadSoundLibrary(kDataDir + "/sounds.json");
  std::set<std::string> names;
  for (const SoundDefinition& s : sounds.sounds) {
    names.insert(s.name);
    // Only the rank bar's fill is stopped by the game, so only it may loop.
    EXPECT_EQ(s.loop, s.name == "Rank_ExpIncreasing") << s.name;
  }
  const auto& played = test::GameSoundNames();
  // Comparing sets catches both directions: a listed name the data lacks, and a sound in the data
  // that is not on the list.
  EXPECT_EQ(names, std::set<std::string>(played.begin(), played.end()));
  EXPECT_GT(sounds.sfxMasterVolume, 0.0f);

  const MusicLibrary music = LoadMusicLibrary(kDataDir + "/music.json");
  ASSERT_EQ(music.music.size(), 2u);
  EXPECT_EQ(music.music[0].name, "Main");
  EXPECT_EQ(music.music[1].name, "Ambient");
  EXPECT_GT(music.musicMasterVolume, 0.0f);
}

TEST(SoundLibraryTest, GameSoundsAreCleanAndShotsSitBelowExplosions) {
  const SoundLibrary library = LoadSoundLibrary(kDataDir + "/sounds.json");
  const int rate = 22050;
  std::map<std::string, double> heard;  // RMS as played: clip x volume x volume x master
  for (const SoundDefinition& s : library.sounds) {
    const AudioClip clip = SoundSynth::Render(s.design, rate);
    const std::vector<float> samples = clip.Floats();
    EXPECT_LT(test::Peak(samples), 0.95) << s.name;
    EXPECT_GT(clip.Length(), 0.02f) << s.name;
    // Effects are short; the rewarded clip's jingle lasts as long as the clip.
    const float longest = s.loop ? 10.0f : s.name == "Video_Jingle" ? 5.0f : 2.5f;
    EXPECT_LT(clip.Length(), longest) << s.name;
    if (!s.loop) {
      // A one-shot must finish on an exact zero, since stopping on another value can be heard as a
      // click. A loop runs on into its first sample, so it is exempt.
      EXPECT_EQ(clip.pcm.back(), 0) << s.name;
    }
    // Volume counts squared, so halving it cuts the level here to a quarter: an RMS of 0.2 at
    // volume 0.5 and master 0.8 gives 0.2 x 0.25 x 0.8 = 0.04.
    heard[s.name] = test::Rms(samples) * s.volume * s.volume * library.sfxMasterVolume;
  }
  // Heard many times a second, shots and hits must stay well under what they cause.
  EXPECT_LT(heard["Player_Shoot"] * 2.0, heard["Enemy_Death"]);
  // A factor of 2 in RMS is about 6 dB. Looking up a name the map lacks gives 0, so a sound
  // renamed in the data has to be renamed here too.
  EXPECT_LT(heard["Enemy_Hit"] * 2.0, heard["Enemy_Death"]);
  EXPECT_LT(heard["Misc_ExpCollected"], heard["Powerup_Collected"]);
  EXPECT_LT(heard["Enemy_Death"], heard["Player_Death"] * 1.2);
}

// The message of the content error `read` throws; empty when it throws none.
template <class Read>
std::string ErrorOf(Read read) {
  // Only ContentError is caught; an exception of another type leaves the function and fails the
  // test. When nothing is thrown, the empty result fails the callers' checks on the message.
  try {
    read();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// Turns a case description into a test name, where GoogleTest accepts only letters, digits and
// underscores: "unknown wave" becomes "unknown_wave". Descriptions in one suite must still differ
// after this.
std::string CaseName(std::string what) {
  for (char& ch : what) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return what;
}

// The smallest valid library; each bad case changes one thing in it.
nlohmann::json GoodSounds() {
  // Blip, a one-shot, is entry 0 and Hum, a loop, is entry 1; the case pointers rely on that
  // order, and the cases about looping edit Hum.
  return nlohmann::json::parse(R"({
    "sfxMasterVolume": 0.8,
    "sounds": [
      {"name": "Blip", "minPitch": 0.9, "maxPitch": 1.1,
       "layers": [{"wave": "sine", "frequency": 880, "decay": 0.1}]},
      {"name": "Hum", "minPitch": 1, "maxPitch": 1, "loop": true, "loopLength": 1,
       "layers": [{"wave": "sine", "frequency": 110}]}
    ]})");
}

struct BadSoundCase {
  const char* what;
  const char* pointer;   // JSON pointer of the field to change
  const char* value;     // new value as JSON; empty: remove the field
  const char* expected;  // all of these appear in the message
  const char* expected2;
};

class BadSoundTest : public ::testing::TestWithParam<BadSoundCase> {};

TEST_P(BadSoundTest, NamesFileSoundFieldAndWhatWasExpected) {
  const BadSoundCase c = GetParam();
  nlohmann::json doc = GoodSounds();
  const nlohmann::json::json_pointer at(c.pointer);
  if (std::string(c.value).empty()) {
    // The parent pointer finds the object and back() the key in it: "/sounds/0/minPitch" splits
    // into "/sounds/0" and "minPitch".
    doc[at.parent_pointer()].erase(at.back());
  } else {
    // Indexing by pointer adds a key that is not there yet, which is how the misspelt field and
    // those the good document leaves out, such as volume, get in.
    doc[at] = nlohmann::json::parse(c.value);
  }
  const std::string error = ErrorOf([&] { ParseSoundLibrary(doc.dump(), "data/sounds.json"); });
  // rfind from position 0 can match only at the start, so this is a starts-with check, and it
  // fails when no error was thrown.
  EXPECT_EQ(error.rfind("data/sounds.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  EXPECT_NE(error.find(c.expected2), std::string::npos) << error;
}

// The field reported need not be the one edited: the two glide cases replace the whole layer and
// expect the error at its wave or its shepardOctaves. In the glide above hearing, 5000 Hz raised
// by 4 octaves is 5000 x 16 = 80000 Hz, over the limit of 20000. The upside-down pitch range puts
// maxPitch at 0.5, under Blip's minPitch of 0.9.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSoundTest,
    ::testing::Values(BadSoundCase{"unknown wave", "/sounds/0/layers/0/wave", R"("sinus")",
                                   "/sounds/0/layers/0/wave: ", "one of sine, square"},
                      BadSoundCase{"decay out of range", "/sounds/0/layers/0/decay", "25",
                                   "/sounds/0/layers/0/decay: ", "from 0 to 10, found 25"},
                      BadSoundCase{"frequency too low", "/sounds/0/layers/0/frequency", "5",
                                   "/sounds/0/layers/0/frequency", "from 20 to 20000"},
                      BadSoundCase{"negative volume", "/sounds/0/volume", "-0.5",
                                   "/sounds/0/volume: ", "from 0 to 1"},
                      BadSoundCase{"text for a number", "/sounds/0/layers/0/gain", R"("loud")",
                                   "/sounds/0/layers/0/gain", "found \"loud\""},
                      BadSoundCase{"misspelt field", "/sounds/0/layers/0/frequncy", "440",
                                   "/sounds/0/layers/0/frequncy", "unknown field"},
                      BadSoundCase{"pitch range upside down", "/sounds/0/maxPitch", "0.5",
                                   "/sounds/0/maxPitch", "not below minPitch"},
                      BadSoundCase{"missing pitch", "/sounds/0/minPitch", "", "/sounds/0/minPitch",
                                   "missing, expected"},
                      BadSoundCase{"duplicate name", "/sounds/1/name", R"("Blip")",
                                   "/sounds/1/name", "a name no other sound has"},
                      BadSoundCase{"empty name", "/sounds/1/name", R"("")",
                                   "/sounds/1/name: ", "a non-empty string"},
                      BadSoundCase{"no layers", "/sounds/0/layers", "[]", "/sounds/0/layers",
                                   "1 to 16"},
                      BadSoundCase{"peak that would clip", "/sounds/0/peak", "1.2",
                                   "/sounds/0/peak", "from 0.01 to 0.95"},
                      BadSoundCase{"loop without length", "/sounds/1/loopLength", "",
                                   "/sounds/1/loopLength: ", "from 0.05 to 30"},
                      BadSoundCase{"envelope on a loop", "/sounds/1/layers/0/release", "0.2",
                                   "/sounds/1/layers/0/release", "sounds steadily"},
                      BadSoundCase{"endless glide on a square", "/sounds/0/layers/0",
                                   R"({"wave": "square", "shepardOctaves": 3})",
                                   "/sounds/0/layers/0/wave", "sine or triangle"},
                      BadSoundCase{"glide above hearing", "/sounds/0/layers/0",
                                   R"({"wave": "sine", "frequency": 5000, "shepardOctaves": 4})",
                                   "/sounds/0/layers/0/shepardOctaves", "below 20000"},
                      BadSoundCase{"whole-number field", "/sounds/0/layers/0/unison", "2.5",
                                   "/sounds/0/layers/0/unison", "whole number from 1 to 8"},
                      BadSoundCase{"master volume missing", "/sfxMasterVolume", "",
                                   "/sfxMasterVolume: ", "from 0 to 1"},
                      BadSoundCase{"layer not an object", "/sounds/0/layers/0", "3",
                                   "/sounds/0/layers/0: ", "an object"}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST(SoundLibraryTest, BrokenJsonAndMissingFileAreNamed) {
  // The text ends inside the sounds array before its first element, so the error is placed at
  // /sounds/0. Only the start of the message is compared, which leaves the wording after the line
  // number free.
  const std::string broken =
      ErrorOf([] { ParseSoundLibrary("{\"sounds\": [", "data/sounds.json"); });
  EXPECT_EQ(broken.rfind("data/sounds.json: /sounds/0: malformed JSON at line 1", 0), 0u) << broken;
  const std::string missing = ErrorOf([] { LoadSoundLibrary("/nonexistent/sounds.json"); });
  EXPECT_EQ(missing, "/nonexistent/sounds.json: cannot be read: No such file or directory");
}

// A tune whose bars hold 16 steps: the steps string has 16 characters and the melody's lengths add
// up to 8 + 8 = 16. One track plays by steps and the other by melody, so the cases can break
// either kind.
nlohmann::json GoodMusic() {
  return nlohmann::json::parse(R"({
    "musicMasterVolume": 0.5,
    "music": [{
      "name": "Tune", "tempo": 120, "chords": ["Am", "F"],
      "instruments": {"bass": {"wave": "saw", "decay": 0.1}},
      "tracks": [
        {"instrument": "bass", "steps": "1.1.1.1.1.1.1.1.", "low": "A1"},
        {"instrument": "bass", "melody": "A3:8 r:8", "bars": [1, 2]}
      ]}]})");
}

struct BadMusicCase {
  const char* what;
  const char* pointer;
  // Must hold JSON text. Unlike in BadSoundCase, an empty string does not remove the field;
  // parsing it would throw and fail the test.
  const char* value;
  const char* expected;
  const char* expected2;
};

class BadMusicTest : public ::testing::TestWithParam<BadMusicCase> {};

TEST_P(BadMusicTest, NamesFileMusicFieldAndWhatWasExpected) {
  const BadMusicCase c = GetParam();
  nlohmann::json doc = GoodMusic();
  doc[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
  const std::string error = ErrorOf([&] { ParseMusicLibrary(doc.dump(), "data/music.json"); });
  // A case has to break something inside the first tune, because /music/0/ must follow the file
  // name.
  EXPECT_EQ(error.rfind("data/music.json: /music/0/", 0), 0u) << error;
  EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  EXPECT_NE(error.find(c.expected2), std::string::npos) << error;
}

// The counts follow from the 16-step bar: one more "1" makes 17 steps, and A3:8 r:7 makes 8 + 7 =
// 15. The last case adds hits beside the steps already there, so the track has two sources of
// notes, and the error is expected at steps, not at the added field.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMusicTest,
    ::testing::Values(BadMusicCase{"unknown chord", "/music/0/chords/1", R"("Hm")",
                                   "/music/0/chords/1", "a chord"},
                      BadMusicCase{"unknown instrument", "/music/0/tracks/0/instrument",
                                   R"("piano")", "/music/0/tracks/0/instrument", "an instrument"},
                      BadMusicCase{"bad step", "/music/0/tracks/0/steps", R"("1.1.z...")",
                                   "/music/0/tracks/0/steps", "only chord tones"},
                      BadMusicCase{"step count off the bar", "/music/0/tracks/0/steps",
                                   R"("1.1.1.1.1.1.1.1.1")", "/music/0/tracks/0/steps",
                                   "it has 17"},
                      BadMusicCase{"melody of part bars", "/music/0/tracks/1/melody",
                                   R"("A3:8 r:7")", "/music/0/tracks/1/melody", "last 15"},
                      BadMusicCase{"bad note", "/music/0/tracks/1/melody", R"("H3:8 r:8")",
                                   "/music/0/tracks/1/melody", "'H3:8'"},
                      BadMusicCase{"bars past the end", "/music/0/tracks/1/bars", "[1, 3]",
                                   "/music/0/tracks/1/bars", "end <= 2"},
                      BadMusicCase{"tempo out of range", "/music/0/tempo", "500", "/music/0/tempo",
                                   "from 40 to 240"},
                      BadMusicCase{"instrument misspelt field", "/music/0/instruments/bass/decya",
                                   "0.1", "/music/0/instruments/bass/decya", "unknown field"},
                      BadMusicCase{"two kinds of notes", "/music/0/tracks/0/hits", R"("x...")",
                                   "/music/0/tracks/0/steps", "exactly one of"}),
    [](const auto& info) { return CaseName(info.param.what); });

}  // namespace
}  // namespace sv
