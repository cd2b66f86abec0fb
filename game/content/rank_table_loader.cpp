/*
 * Reads the starting badge and the full list of ranks into a RankTable. LoadRankTable walks the
 * entries in order and passes ReadRank the expected number and the EXP of the rank before, so each
 * entry is checked against its position and its neighbour. Badge uniqueness concerns the whole
 * table and is checked in the loop itself.
 */
#include "game/content/rank_table_loader.h"

#include <set>
#include <span>

#include "game/content/sprite_field.h"

namespace sv {

namespace {

// The type is read first because it decides the smallest amount allowed.
RewardItem ReadReward(const JsonReader& entry) {
  entry.ExpectOnlyFields({"ItemType", "AmountRewarded"});
  RewardItem reward;
  reward.ItemType = entry.RequireEnum("ItemType", std::span(kRewardItemTypeNames));
  // A coin or gem reward of nothing would show an empty reward screen.
  int least = reward.ItemType == RewardItemType::CARD ? 0 : 1;
  reward.AmountRewarded = entry.RequireInt("AmountRewarded", IntRange::AtLeast(least));
  return reward;
}

// `rank` is the number this position must hold, and previousExp the EXP of the rank below, or 0
// for the first.
Rank ReadRank(const JsonReader& entry, int rank, int previousExp, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"rank", "icon", "expNeeded", "rewards"});
  JsonReader number = entry.Field("rank");
  if (number.AsInt(IntRange::Between(1, kMaxRank)) != rank) {
    number.FailExpected(std::to_string(rank) + " (entry k of the list is rank k+1)");
  }
  Rank result;
  result.icon = ReadSpriteName(entry.Field("icon"), sprites);
  JsonReader exp = entry.Field("expNeeded");
  result.expNeeded = exp.AsInt(IntRange::AtLeast(1));
  // Equal values fail too: after 100, the next rank needs at least 101.
  if (result.expNeeded <= previousExp) {
    exp.FailExpected("more than " + std::to_string(previousExp) +
                     " (each rank needs more EXP than the one below it)");
  }
  for (const JsonReader& reward : entry.RequireArray("rewards")) {
    result.rewards.push_back(ReadReward(reward));
  }
  return result;
}

}  // namespace

RankTable LoadRankTable(const JsonDocument& document, const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"startingBadge", "ranks"});
  RankTable table;
  table.startingBadge = ReadSpriteName(root.Field("startingBadge"), sprites);
  JsonReader list = root.Field("ranks");
  std::vector<JsonReader> entries = list.AsArray();
  if (entries.size() != static_cast<std::size_t>(kMaxRank)) {
    list.Fail("expected an array of exactly " + std::to_string(kMaxRank) + " ranks (ranks 1 to " +
              std::to_string(kMaxRank) + "), found " + std::to_string(entries.size()));
  }
  // Starts with the rank 0 badge, so no later rank can reuse it.
  std::set<std::string> badges{table.startingBadge};
  int previousExp = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Rank rank = ReadRank(entries[i], static_cast<int>(i) + 1, previousExp, sprites);
    // insert reports false for a badge already in the set. This has to run before the move below,
    // which may empty rank.icon.
    if (!badges.insert(rank.icon).second) {
      entries[i].Field("icon").FailExpected("a badge no other rank uses");
    }
    previousExp = rank.expNeeded;
    table.ranks.push_back(std::move(rank));
  }
  return table;
}

RankTable LoadRankTable(std::string_view text, const std::string& fileName,
                        const SpriteCatalogue* sprites) {
  return LoadRankTable(JsonDocument::Parse(fileName, text), sprites);
}

RankTable LoadRankTable(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadRankTable(dir.Load(kRankTableFile), sprites);
}

}  // namespace sv
