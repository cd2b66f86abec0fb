/*
 * Checks that the game's sound and music data load into clips, and that a bad value stops the
 * load. The first test loads the shipped data folder and looks at each effect and both tracks. The
 * second pairs the shipped music file with a broken sound file in a temporary folder and compares
 * the whole error text.
 */
#include "game/content/audio_content.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/content_error.h"
#include "game/content/content_dir.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/recording_audio.h"

namespace sv {
namespace {

TEST(AudioContentTest, GameDataBecomesClipsForEveryEffectAndTheMusic) {
  const AudioContent content =
      AudioContent::Load(ContentDir(std::string(STARVANE_SOURCE_DIR) + "/data"), 8000);
  ASSERT_EQ(content.sfxList.size(), test::GameSoundNames().size());
  for (const SoundEffect& effect : content.sfxList) {
    // Asserted rather than expected, since the lines below dereference the clip.
    ASSERT_TRUE(effect.clip) << effect.name;
    EXPECT_EQ(effect.clip->name, effect.name);
    EXPECT_EQ(effect.clip->sampleRate, 8000);
    EXPECT_FALSE(effect.clip->pcm.empty()) << effect.name;
    EXPECT_LE(effect.minPitch, effect.maxPitch) << effect.name;
    EXPECT_EQ(effect.source, nullptr);  // channels come with the manager
  }
  // Stops here on a wrong count, as the indexes 0 and 1 below need both tracks.
  ASSERT_EQ(content.musicList.size(), 2u);
  EXPECT_EQ(content.musicList[0].name, "Main");
  EXPECT_GT(content.musicList[0].clip->Length(), 20.0f);
  EXPECT_EQ(content.musicList[1].name, "Ambient");
  EXPECT_GT(content.musicList[1].clip->Length(), 20.0f);
  EXPECT_GT(content.sfxMasterVolume, 0.0f);
  EXPECT_GT(content.musicMasterVolume, 0.0f);
}

TEST(AudioContentTest, BadSoundFileIsAContentErrorNamingFileAndField) {
  testing::TempDir dir;
  const std::filesystem::path data = std::string(STARVANE_SOURCE_DIR) + "/data";
  // The music file is a good one, which leaves the sound file as the cause of the error.
  std::filesystem::copy_file(data / "music.json", dir.Path() / "music.json");
  testing::WriteBytes(dir.File("sounds.json"),
                      R"({"sfxMasterVolume": 0.8, "sounds": [{"name": "Player_Shoot",
                          "minPitch": 1, "maxPitch": 1, "layers": [{"wave": "sine", "decay": -1}]}]})");
  try {
    AudioContent::Load(ContentDir(dir.Path()), 8000);
    FAIL() << "a bad sound file was accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), dir.File("sounds.json"));
    EXPECT_EQ(std::string(e.what()),
              dir.File("sounds.json") +
                  ": /sounds/0/layers/0/decay: expected a number from 0 to 10, found -1");
  }
}

}  // namespace
}  // namespace sv
