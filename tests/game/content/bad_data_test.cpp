// Every way a data file can be bad, through the loaders the program runs at start-up: each ends in
// one ContentError line naming the file, the JSON pointer and what was expected, which the
// program prints before it exits with status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/content_error.h"
#include "engine/data/json_syntax_check.h"
#include "game/content/audio_content.h"
#include "game/content/content_dir.h"
#include "game/content/game_content.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// How Apply damages the file. Set and Remove edit the JSON inside it; Folder and Fifo replace the
// file itself and leave `at` and `value` unused.
enum class Break {
  Set,     // `value` (raw JSON text, which may be beyond what the library keeps) at `at`
  Remove,  // the field at `at` goes
  Folder,  // a folder stands in place of the file
  Fifo,    // a FIFO with no writer stands in place of the file
};

// One row of the table: the damage to do and the message it must lead to. `at` and `pointer` are
// separate because the error can sit deeper than the edit, as with the repeated key inside
// "/camera", reported at "/camera/orthographicSize".
struct BadData {
  const char* name;
  const char* file;
  Break how;
  const char* at;
  std::string value;
  std::string pointer;   // what the message names; empty for the file as a whole
  const char* expected;  // part of the message after the pointer
};

std::string Repeat(const std::string& part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of the game's data folder beside the game's art, with one file broken.
class BadDataTest : public ::testing::TestWithParam<BadData> {
 protected:
  // gtest calls this before each row, so every row breaks a copy of its own and the source data
  // stays as it was.
  void SetUp() override {
    fs::copy(fs::path(STARVANE_SOURCE_DIR) / "data", data(), fs::copy_options::recursive);
    // The art is linked and not copied, since Apply changes only files under data().
    fs::create_directory_symlink(fs::path(STARVANE_SOURCE_DIR) / "assets", dir_.Path() / "assets");
  }
  fs::path data() const { return dir_.Path() / "data"; }

  void Apply(const BadData& c) {
    const fs::path file = data() / c.file;
    if (c.how == Break::Folder || c.how == Break::Fifo) {
      // The regular file has to go first: neither a folder nor a FIFO can be made at a path
      // already taken.
      fs::remove(file);
      if (c.how == Break::Folder) {
        fs::create_directory(file);
      } else {
        // A plain open of a FIFO for reading waits until something opens it for writing. Nothing
        // does here, so a loader that opened it without looking at its type first would hang
        // instead of failing.
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      }
      return;
    }
    nlohmann::json doc = nlohmann::json::parse(ReadText(file));
    const nlohmann::json::json_pointer at(c.at);
    if (c.how == Break::Remove) {
      // The last step of the pointer is the key and the rest leads to its owner: "/camera" erases
      // "camera" from the root.
      doc[at.parent_pointer()].erase(at.back());
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the loaders read it.
      std::ofstream(file) << doc.dump(2);
      return;
    }
    // The value goes in as text, so it can be what the library would not hold (1e400).
    const std::string marker = "\"@bad value@\"";
    // A placeholder string goes in at the right place in the tree first; its quoted form is then
    // easy to find in the dumped text.
    doc[at] = "@bad value@";
    std::string text = doc.dump(2);
    // The marker includes the quotes, so they go too: "transitionTime": "@bad value@" becomes
    // "transitionTime": 1e400. This also lets a row write the same key twice, which a parsed
    // object could not hold.
    text.replace(text.find(marker), marker.size(), c.value);
    std::ofstream(file) << text;
  }

  // What the program loads before its first frame, in the same order.
  void LoadAsTheProgramDoes() {
    const ContentDir dir = ContentDir::Locate(ContentDir::Search{data(), {}, {}});
    // Both results are dropped, as the rows look only at what is thrown. An error here means the
    // audio is not loaded at all.
    GameContent::Load(dir);
    AudioContent::Load(dir, 8000);
  }

  testing::TempDir dir_;
};

// Takes one row from damage to message: Apply edits the copy, the load must throw, and the text is
// checked after the handler. An exception of another type is not caught here, so it fails the row
// too.
TEST_P(BadDataTest, StopsWithOneLineNamingFilePointerAndExpectation) {
  const BadData& c = GetParam();
  Apply(c);
  std::string message;
  try {
    LoadAsTheProgramDoes();
    FAIL() << "the broken " << c.file << " was accepted";
  } catch (const ContentError& e) {
    message = e.what();
  }
  // For the row missing_field this ends in "/data/tuning.json: /camera: ". With an empty pointer
  // the expectation follows the file name directly.
  const std::string where =
      (data() / c.file).string() + ": " + (c.pointer.empty() ? "" : c.pointer + ": ");
  // A backward search from position 0 can match only at the start, so this asks whether the
  // message begins with the text. What follows, such as the value found, is left open.
  EXPECT_EQ(message.rfind(where + c.expected, 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// The rows lean on the shipped data: the duplicate-name rows need another entry that already has
// that name. 1000000000 coins fit a 32-bit int, so it takes the range check to refuse them, while
// 5000000000 does not fit. In the nesting row, with the limit at 64, "bonuses" is level 4 and 61
// steps of "/0" reach level 65, the first one too deep. Test names are built from `name`, so it
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDataTest,
    ::testing::Values(
        BadData{"number_beyond_a_double", "tuning.json", Break::Set, "/levelLoader/transitionTime",
                "1e400", "/levelLoader/transitionTime",
                "expected a number a double can hold (at most about 1.8e308), found 1e400"},
        BadData{"number_beyond_a_double_in_the_sounds", "sounds.json", Break::Set,
                "/sounds/2/volume", "-1e400", "/sounds/2/volume",
                "expected a number a double can hold"},
        BadData{"folder_for_the_sounds", "sounds.json", Break::Folder, "", "", "",
                "expected a regular file, found a folder"},
        BadData{"folder_for_the_music", "music.json", Break::Folder, "", "", "",
                "expected a regular file, found a folder"},
        BadData{"fifo_for_the_enemies", "enemies.json", Break::Fifo, "", "", "",
                "expected a regular file, found a FIFO"},
        BadData{"fifo_for_the_music", "music.json", Break::Fifo, "", "", "",
                "expected a regular file, found a FIFO"},
        BadData{"nesting_seventy_thousand_deep", "ships.json", Break::Set, "/ships/1/bonuses",
                std::string(70000, '[') + std::string(70000, ']'),
                // The root, the list and the ship hold the first three levels.
                "/ships/1/bonuses" + Repeat("/0", kMaxJsonDepth - 3),
                "expected at most 64 levels of nesting"},
        BadData{"unknown_enemy_sprite", "enemies.json", Break::Set, "/enemies/0/sprite",
                R"("asteroid_smal")", "/enemies/0/sprite", "expected the name of a sprite"},
        BadData{"unknown_player_sprite", "tuning.json", Break::Set, "/playerShip/sprite",
                R"("ship_99")", "/playerShip/sprite", "expected the name of a sprite"},
        BadData{"unknown_planet_sprite", "backdrop.json", Break::Set, "/planetSpawners/1/sprites/0",
                R"("planet_9")", "/planetSpawners/1/sprites/0", "expected the name of a sprite"},
        BadData{"unknown_ship_icon", "ships.json", Break::Set, "/ships/2/icon", R"("icon_ship")",
                "/ships/2/icon", "expected the name of a sprite"},
        BadData{"unknown_rank_badge", "ranks.json", Break::Set, "/ranks/4/icon", R"("rank_x")",
                "/ranks/4/icon", "expected the name of a sprite"},
        BadData{"unknown_daily_reward_picture", "daily_rewards.json", Break::Set,
                "/dailyRewards/3/icon", R"("gem")", "/dailyRewards/3/icon",
                "expected the name of a sprite"},
        BadData{"daily_reward_of_billions", "daily_rewards.json", Break::Set,
                "/dailyRewards/0/amount", "5000000000", "/dailyRewards/0/amount",
                "expected a whole number from 1 to 1000000"},
        BadData{"unknown_bullet_sprite", "weapons.json", Break::Set, "/bullets/0/sprite",
                R"("bullet")", "/bullets/0/sprite", "expected the name of a sprite"},
        BadData{"start_billions_of_units_off", "tuning.json", Break::Set,
                "/playerShip/startPosition", "[-6e9, 0]", "/playerShip/startPosition",
                "expected a position with |x| <= 19.2 and |y| <= 10.8 (twice the visible area), "
                "found [-6000000000.0,0]"},
        BadData{"enemy_speed_beyond_reason", "enemies.json", Break::Set, "/enemies/1/speed",
                "[1, 1e30]", "/enemies/1/speed", "expected a pair of numbers [x, y], each"},
        BadData{"coins_by_the_billion", "enemies.json", Break::Set, "/enemies/0/coinsNum",
                "1000000000", "/enemies/0/coinsNum", "expected a whole number from 0 to 200"},
        BadData{"particles_by_the_million", "enemies.json", Break::Set,
                "/explosions/0/bursts/0/count", "[1, 1000000]", "/explosions/0/bursts/0/count",
                "expected a pair of numbers [x, y], each a number from 0 to 500"},
        BadData{"planet_spawner_name_twice", "backdrop.json", Break::Set, "/planetSpawners/1/name",
                R"("NebulaSpawner")", "/planetSpawners/1/name",
                "expected a name no other planet spawner has"},
        BadData{"sound_name_twice", "sounds.json", Break::Set, "/sounds/1/name",
                R"("UI_ButtonClick")", "/sounds/1/name", "expected a name no other sound has"},
        BadData{"enemy_name_twice", "enemies.json", Break::Set, "/enemies/1/name",
                R"("AsteroidSmall")", "/enemies/1/name", "expected a name no other enemy has"},
        BadData{"key_twice", "tuning.json", Break::Set, "/camera",
                R"({"orthographicSize": 5.4, "orthographicSize": 50})", "/camera/orthographicSize",
                "expected each key once in its object"},
        BadData{"wrong_type", "ships.json", Break::Set, "/ships/0/cost_Coins", R"("lots")",
                "/ships/0/cost_Coins", "expected a whole number >= 0, found \"lots\""},
        BadData{"wrong_type_in_the_music", "music.json", Break::Set, "/music/0/tempo", "true",
                "/music/0/tempo", "expected a number from 40 to 240, found true"},
        BadData{"missing_field", "tuning.json", Break::Remove, "/camera", "", "/camera",
                "missing, expected an object"},
        BadData{"missing_field_in_the_sounds", "sounds.json", Break::Remove, "/sfxMasterVolume", "",
                "/sfxMasterVolume", "missing, expected a number from 0 to 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv
