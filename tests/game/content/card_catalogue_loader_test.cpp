/*
 * Checks the loader of the card catalogue against the shipped file and against damaged copies of
 * it. Each damaged case parses that file, changes one thing in the tree, turns it back into text
 * and expects a ContentError that names the file, the field and what was wanted. The cases lean on
 * the shipped values, so a change to the catalogue can call for a change here.
 */
#include "game/content/card_catalogue_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/data/content_error.h"

namespace sv {
namespace {

using nlohmann::json;

// Only a name for messages: LoadText reads no file, and the bad-data test looks for this text in
// the error.
constexpr const char* kFile = "data/cards.json";

json Shipped() {
  std::ifstream in(STARVANE_SOURCE_DIR "/data/cards.json");
  return json::parse(in);
}

std::vector<Card> LoadText(const std::string& text) {
  return LoadCardCatalogue(JsonDocument::Parse(kFile, text));
}

TEST(CardCatalogueLoader, TheShippedCatalogueHoldsTenCardsWithTheNukeFirst) {
  std::vector<Card> cards = LoadCardCatalogue(ContentDir(STARVANE_SOURCE_DIR "/data"));
  ASSERT_EQ(cards.size(), 10u);
  EXPECT_EQ(cards[0].name, "Nuke!");
  // Ids run from 0 to 9 in list order. The case IdsOutOfOrder swaps ids 3 and 4, so the first
  // mismatch is at place 3.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(cards[static_cast<size_t>(i)].id, i);
  EXPECT_FLOAT_EQ(cards[1].StatAt("Fire-rate", 1), 1.5f);
  EXPECT_EQ(cards[7].FindStat("Lives").type, CardStatType::VALUE);
  // A new card every few ranks: no two share an unlock rank, and the first comes at rank 1.
  std::set<int> ranks;
  for (const Card& c : cards) ranks.insert(c.unlockLevel);
  EXPECT_EQ(ranks.size(), 10u);
  EXPECT_EQ(*ranks.begin(), 1);
}

// `mutate` is a function and not a value, so a case can erase, swap or copy parts of the tree.
struct BadCase {
  const char* name;
  std::function<void(json&)> mutate;
  const char* pointer;
  const char* expected;  // part of the message
};

// Erasing element 9 of ten leaves nine cards, and erasing one of five level values leaves four.
// MisspeltField adds a key and keeps the right one, so a check for missing fields cannot be what
// refuses it.
const BadCase kBadCases[] = {
    {"NineCards", [](json& d) { d["cards"].erase(9); }, "/cards", "10 cards"},
    {"IdsOutOfOrder", [](json& d) { std::swap(d["cards"][3]["id"], d["cards"][4]["id"]); },
     "/cards/3/id", "3"},
    {"CardZeroIsNotTheNuke", [](json& d) { d["cards"][0]["name"] = "Boom"; }, "/cards/0/name",
     "Nuke!"},
    {"DuplicateName", [](json& d) { d["cards"][2]["name"] = d["cards"][1]["name"]; },
     "/cards/2/name", "no other card"},
    {"UnknownStatName", [](json& d) { d["cards"][2]["stats"][0]["name"] = "Power"; },
     "/cards/2/stats/0/name", "Fire-rate"},
    {"StatListShorterThanTheLevels",
     [](json& d) { d["cards"][2]["stats"][0]["levelStats"].erase(4); },
     "/cards/2/stats/0/levelStats", "5 values"},
    {"DurationsShorterThanTheLevels", [](json& d) { d["cards"][1]["levelDurations"].erase(0); },
     "/cards/1/levelDurations", "5 durations"},
    {"MissingStatThePowerupReads", [](json& d) { d["cards"][7]["stats"].erase(1); },
     "/cards/7/stats", "Lives"},
    {"DurationsOnAnUntimedCard",
     [](json& d) {
       d["cards"][6]["levelDurations"] = {5, 5, 5, 5, 5};
     },
     "/cards/6/levelDurations", "empty"},
    {"NegativePrice", [](json& d) { d["cards"][1]["levelCosts"][0]["coinCost"] = -1; },
     "/cards/1/levelCosts/0/coinCost", "from 0"},
    {"UnlockBeyondTheLastRank", [](json& d) { d["cards"][1]["unlockLevel"] = 31; },
     "/cards/1/unlockLevel", "30"},
    {"UnknownStatType", [](json& d) { d["cards"][1]["stats"][0]["type"] = "PERCENT"; },
     "/cards/1/stats/0/type", "MULTIPLIER"},
    {"MisspeltField", [](json& d) { d["cards"][1]["unlockRank"] = 2; }, "/cards/1", "unlockRank"},
};

class CardCatalogueBadData : public ::testing::TestWithParam<BadCase> {};

TEST_P(CardCatalogueBadData, NamesTheFieldAndWhatWasExpected) {
  json data = Shipped();
  GetParam().mutate(data);
  try {
    LoadText(data.dump());
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    std::string message = e.what();
    // These are substring searches, so the rest of the wording can change without touching the
    // cases.
    EXPECT_NE(message.find(kFile), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().pointer), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CardCatalogueBadData, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv
