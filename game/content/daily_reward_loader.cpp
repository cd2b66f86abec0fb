/*
 * Reads the daily reward calendar from JSON into a list whose order is the order of the days. The
 * text and folder overloads both end in the JsonDocument one, which checks the length of the list
 * and then passes each entry to ReadDay.
 */
#include "game/content/daily_reward_loader.h"

#include "engine/render/sprite_catalogue.h"
#include "game/content/sprite_field.h"

namespace sv {

namespace {

DailyReward ReadDay(const JsonReader& entry, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"itemName", "amount", "icon"});
  DailyReward day;
  // The game pays any other name as coins; in our own data it can only be a typo.
  JsonReader name = entry.Field("itemName");
  day.itemName = name.AsString();
  if (day.itemName != DailyReward::kMoney && day.itemName != DailyReward::kGems) {
    name.FailExpected("\"Money\" or \"Gems\"");
  }
  day.amount = entry.RequireInt("amount", IntRange::Between(1, kMaxDailyRewardAmount));
  std::string icon = ReadSpriteName(entry.Field("icon"), sprites);
  // ReadSpriteName has already checked the name when there is a catalogue; without one, the icon
  // keeps its default.
  if (sprites) day.icon = sprites->TryFind(icon);
  return day;
}

}  // namespace

std::vector<DailyReward> LoadDailyRewards(const JsonDocument& document,
                                          const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"dailyRewards"});
  JsonReader list = root.Field("dailyRewards");
  std::vector<JsonReader> entries = list.AsArray(1);
  // The lower bound is asked of AsArray above; the upper one is checked here, before any day is
  // read, so that the message can give both the limit and the number found.
  if (entries.size() > static_cast<size_t>(kMaxDailyRewardDays)) {
    list.Fail("expected at most " + std::to_string(kMaxDailyRewardDays) +
              " days (the calendar lays out no more), found " + std::to_string(entries.size()));
  }
  std::vector<DailyReward> days;
  for (const JsonReader& entry : entries) days.push_back(ReadDay(entry, sprites));
  return days;
}

std::vector<DailyReward> LoadDailyRewards(std::string_view text, const std::string& fileName,
                                          const SpriteCatalogue* sprites) {
  return LoadDailyRewards(JsonDocument::Parse(fileName, text), sprites);
}

std::vector<DailyReward> LoadDailyRewards(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadDailyRewards(dir.Load(kDailyRewardsFile), sprites);
}

}  // namespace sv
