/*
 * Checks the loader of the ship list: a valid document is read field by field, broken ones are
 * refused with a precise message, and the shipped list has to make sense as a price ladder.
 * ValidCatalogue() and LoadText() supply the valid document and the way in, and each BadCase
 * spoils one thing in it. Further tests cover text that is not JSON and a file that cannot be
 * read. Every refusal has to be a ContentError.
 */
#include "game/content/ship_catalogue_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sv {
namespace {

using nlohmann::json;

constexpr const char* kFile = "data/ships.json";

// The values depend on the id so that a mix-up between ships shows: ship 2 costs 200 coins and 4
// gems, and its pictures end in _2.
json ValidShip(int id) {
  return json{{"id", id},
              {"icon", "icon_ship_" + std::to_string(id)},
              {"sprite", "ship_" + std::to_string(id)},
              {"bonuses", json::array({{{"type", "DAMAGE_MULTIPLIER"}, {"multiplierValue", 1.2}}})},
              {"engineFire", json::array({json::array({-0.6, 0.1}), json::array({-0.6, -0.1})})},
              {"cost_Coins", 100 * id},
              {"cost_Gems", 2 * id},
              {"colliderOffset", json::array({-0.05, 0})},
              {"colliderSize", json::array({1.1, 0.5})}};
}

// The ids 0 to 3 match the positions, which the loader insists on.
json ValidCatalogue() {
  return json{{"ships", json::array({ValidShip(0), ValidShip(1), ValidShip(2), ValidShip(3)})}};
}

std::vector<Ship> LoadText(const std::string& text) {
  return LoadShipCatalogue(JsonDocument::Parse(kFile, text));
}

TEST(ShipCatalogueLoader, ReadsEveryFieldOfAValidCatalogue) {
  json data = ValidCatalogue();
  // Two bonuses replace the usual one, to show that their order is kept. The second factor is
  // written as the whole number 2 and must still be read as a float.
  data["ships"][2]["bonuses"] =
      json::array({{{"type", "FIRERATE_MULTIPLIER"}, {"multiplierValue", 1.1}},
                   {{"type", "COIN_MULTIPLIER"}, {"multiplierValue", 2}}});
  std::vector<Ship> ships = LoadText(data.dump());
  ASSERT_EQ(ships.size(), 4u);
  const Ship& s = ships[2];
  EXPECT_EQ(s.id, 2);
  EXPECT_EQ(s.icon, "icon_ship_2");
  EXPECT_EQ(s.sprite, "ship_2");
  ASSERT_EQ(s.bonuses.size(), 2u);
  EXPECT_EQ(s.bonuses[0].type, ShipBonusTypes::FIRERATE_MULTIPLIER);
  EXPECT_FLOAT_EQ(s.bonuses[0].multiplierValue, 1.1f);
  EXPECT_EQ(s.bonuses[1].type, ShipBonusTypes::COIN_MULTIPLIER);
  EXPECT_FLOAT_EQ(s.bonuses[1].multiplierValue, 2.0f);
  ASSERT_EQ(s.engineFire.size(), 2u);
  EXPECT_EQ(s.engineFire[1], Vec2(-0.6f, -0.1f));
  EXPECT_EQ(s.cost_Coins, 200);
  EXPECT_EQ(s.cost_Gems, 4);
  EXPECT_EQ(s.colliderOffset, Vec2(-0.05f, 0));
  EXPECT_EQ(s.colliderSize, Vec2(1.1f, 0.5f));
}

struct BadCase {
  const char* name;
  std::function<void(json&)> spoil;
  const char* pointer;   // the field the message must name
  const char* expected;  // what the message must say was expected
};

class ShipCatalogueBadData : public testing::TestWithParam<BadCase> {};

TEST_P(ShipCatalogueBadData, NamesFileFieldAndExpectation) {
  const BadCase& c = GetParam();
  json data = ValidCatalogue();
  c.spoil(data);
  try {
    LoadText(data.dump());
    FAIL() << "loaded a catalogue that should be refused";
  } catch (const ContentError& e) {
    std::string message = e.what();
    EXPECT_EQ(e.File(), kFile);
    EXPECT_EQ(e.Pointer(), c.pointer) << message;
    // Fixes the start of the message as file, pointer, then text, for example "data/ships.json:
    // /ships/3/cost_Coins: ". rfind with position 0 matches only at the very start.
    EXPECT_EQ(message.rfind(std::string(kFile) + ": " + c.pointer + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    // The offending value is quoted in many messages, and the whole must still fit on one line.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// Prices must be whole, not negative and within int: 3000000000 is above the largest 32-bit value,
// 2147483647. The id case puts 3 at position 2, so the message expects 2. MisspeltField adds
// cost_coins and keeps cost_Coins, so nothing is absent and only the unknown field can be
// reported. The expected texts are fragments, and some stop before the value that was found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShipCatalogueBadData,
    testing::Values(
        BadCase{"MissingPrice", [](json& d) { d["ships"][3].erase("cost_Coins"); },
                "/ships/3/cost_Coins", "missing, expected a whole number >= 0"},
        BadCase{"PriceAsText", [](json& d) { d["ships"][3]["cost_Coins"] = "abc"; },
                "/ships/3/cost_Coins", "expected a whole number >= 0, found \"abc\""},
        BadCase{"NegativeGemPrice", [](json& d) { d["ships"][1]["cost_Gems"] = -5; },
                "/ships/1/cost_Gems", "expected a whole number >= 0, found -5"},
        BadCase{"FractionalPrice", [](json& d) { d["ships"][1]["cost_Coins"] = 12.5; },
                "/ships/1/cost_Coins", "expected a whole number >= 0, found 12.5"},
        BadCase{"PriceBeyondInt", [](json& d) { d["ships"][1]["cost_Coins"] = 3000000000LL; },
                "/ships/1/cost_Coins", "expected a whole number >= 0"},
        BadCase{"IdOutOfOrder", [](json& d) { d["ships"][2]["id"] = 3; }, "/ships/2/id",
                "expected 2 (a ship's id is its position in the list), found 3"},
        BadCase{"UnknownBonusType",
                [](json& d) { d["ships"][1]["bonuses"][0]["type"] = "SPEED_MULTIPLIER"; },
                "/ships/1/bonuses/0/type",
                "expected one of FIRERATE_MULTIPLIER, DAMAGE_MULTIPLIER, EXP_MULTIPLIER, "
                "COIN_MULTIPLIER, found \"SPEED_MULTIPLIER\""},
        BadCase{"BonusTypeAsNumber", [](json& d) { d["ships"][1]["bonuses"][0]["type"] = 1; },
                "/ships/1/bonuses/0/type", "expected one of FIRERATE_MULTIPLIER"},
        BadCase{"ZeroBonusFactor",
                [](json& d) { d["ships"][1]["bonuses"][0]["multiplierValue"] = 0; },
                "/ships/1/bonuses/0/multiplierValue", "expected a number > 0, found 0"},
        BadCase{"ZeroColliderHeight",
                [](json& d) {
                  // The width of 1.0 is valid, so the height of 0, below the least size of 0.01,
                  // causes the refusal. The pointer names the pair and not the single number.
                  d["ships"][0]["colliderSize"] = json::array({1.0, 0});
                },
                "/ships/0/colliderSize",
                "expected a pair of numbers [x, y], each a number from 0.01 to 50"},
        BadCase{"EngineFirePointWithOneNumber",
                [](json& d) { d["ships"][2]["engineFire"][1] = json::array({-0.5}); },
                "/ships/2/engineFire/1",
                "expected a pair of numbers [x, y], each a number from -50 to 50, found [-0.5]"},
        BadCase{"EmptyIcon", [](json& d) { d["ships"][0]["icon"] = ""; }, "/ships/0/icon",
                "expected a non-empty string"},
        BadCase{"BonusesNotAList", [](json& d) { d["ships"][0]["bonuses"] = json::object(); },
                "/ships/0/bonuses", "expected an array, found {}"},
        BadCase{"MisspeltField",
                [](json& d) { d["ships"][1]["cost_coins"] = d["ships"][1]["cost_Coins"]; },
                "/ships/1/cost_coins", "unknown field, expected one of id, icon"},
        BadCase{"ShipNotAnObject", [](json& d) { d["ships"][1] = 7; }, "/ships/1",
                "expected an object, found 7"},
        BadCase{"NoShips", [](json& d) { d["ships"] = json::array(); }, "/ships",
                "expected a non-empty array (ship 0, the starting ship, must exist)"},
        BadCase{"NoShipList", [](json& d) { d.erase("ships"); }, "/ships", "missing"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(ShipCatalogueLoader, MalformedJsonNamesFileAndPosition) {
  // The comma after "icon_ship_0" is missing; the parser stops at the end of the next token,
  // the closing quote of "sprite" on line 4.
  const std::string text =
      "{\"ships\": [\n  {\"id\": 0,\n   \"icon\": \"icon_ship_0\"\n   \"sprite\": \"ship_0\"}]}";
  try {
    LoadText(text);
    FAIL() << "parsed malformed JSON";
  } catch (const ContentError& e) {
    std::string message = e.what();
    EXPECT_EQ(
        message.rfind("data/ships.json: /ships/0: malformed JSON at line 4, column 11 (offset ", 0),
        0u)
        << message;
    // The offset counts from 0. "sprite" with its quotes is eight characters long, so the closing
    // quote lies 7 after the opening one.
    EXPECT_NE(message.find("(offset " + std::to_string(text.find("\"sprite\"") + 7) + ")"),
              std::string::npos)
        << message;
    // The JSON library's own exception prefix must not reach the reader.
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
  }
}

TEST(ShipCatalogueLoader, TruncatedFileIsMalformedNotACrash) {
  std::string text = ValidCatalogue().dump();
  // Half of the text cannot be valid JSON, because the outer object is closed only by its last
  // character.
  text.resize(text.size() / 2);
  EXPECT_THROW(LoadText(text), ContentError);
  EXPECT_THROW(LoadText(""), ContentError);
}

TEST(ShipCatalogueLoader, MissingFileNamesIt) {
  // Built outside the try block: naming a folder that does not exist is allowed, and the error
  // comes only when a file in it is loaded.
  ContentDir dir(testing::TempDir() + "/no_such_data_folder");
  try {
    LoadShipCatalogue(dir);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), dir.PathOf("ships.json").string());
    EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
  }
}

TEST(ShipCatalogueLoader, ShippedCatalogueLoadsWithEightSensibleShips) {
  std::vector<Ship> ships = LoadShipCatalogue(ContentDir(STARVANE_SOURCE_DIR "/data"));
  // An assertion and not an expectation, as ships[0] is read next.
  ASSERT_EQ(ships.size(), 8u);
  // Ship 0 is the starting ship, so it costs nothing and gives no bonus.
  EXPECT_EQ(ships[0].cost_Coins, 0);
  EXPECT_EQ(ships[0].cost_Gems, 0);
  EXPECT_TRUE(ships[0].bonuses.empty());
  for (std::size_t k = 0; k < ships.size(); ++k) {
    const Ship& s = ships[k];
    SCOPED_TRACE("ship " + std::to_string(k));
    EXPECT_EQ(s.sprite, "ship_" + std::to_string(k));
    EXPECT_EQ(s.icon, "icon_ship_" + std::to_string(k));
    EXPECT_GE(s.engineFire.size(), 1u);
    EXPECT_LE(s.engineFire.size(), 3u);
    for (Vec2 p : s.engineFire) EXPECT_LT(p.x, 0) << "flames sit at the rear";
    // Ship 0 has no ship before it, and k - 1 would wrap around in an unsigned type. It would also
    // fail the next check, having no bonuses.
    if (k == 0) continue;
    EXPECT_FALSE(s.bonuses.empty());
    // Both prices must rise strictly from ship to ship. As ship 0 is free, this also means that
    // each later ship costs at least 1 of both.
    EXPECT_GT(s.cost_Coins, ships[k - 1].cost_Coins) << "each ship costs more than the last";
    EXPECT_GT(s.cost_Gems, ships[k - 1].cost_Gems);
  }
}

}  // namespace
}  // namespace sv
