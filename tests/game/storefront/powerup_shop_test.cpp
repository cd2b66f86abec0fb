/*
 * Opens the real shop scene and checks what the powerup grid shows: the look of one slot in each
 * state, the placing of the slots, and the level bar. The tests set up the profile, catalogue or
 * window first and open the shop after, then look up scene objects by name and read their
 * components. Slots are named after the card's id, "Slot_1" for card 1, so ids and names must stay
 * in step. The bar tests build their own indicator inside the opened scene.
 */
#include "game/storefront/powerup_shop.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/storefront/powerup_level_indicator.h"
#include "tests/game/storefront/powerup_shop_fixture.h"

namespace sv::testing {
namespace {

constexpr int kRapidFire = 1;  // five levels: 150 coins or 3 gems, then 300 or 6, ...

// The integers are the profile written before the shop opens; the rest is what the slot must then
// show. Each tint is one grey level used for red, green and blue at full alpha. The label becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct SlotCase {
  const char* what;
  int rank, level, money, gems;
  float buttonTint, iconTint;
  bool locked, name, buy, bar, upgrade;
};

class SlotStates : public PowerupShopFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotStates, ShowTheCardsStateAtAGlance) {
  const SlotCase& c = GetParam();
  Prefs::SetInt("Rank", c.rank);
  // The level is stored under the card's name, not its id, so renaming the card breaks this key.
  Prefs::SetInt("Card_Rapid Fire_Level", c.level);
  Prefs::SetInt("Money", c.money);
  Prefs::SetInt("Gems", c.gems);
  OpenShop();
  PowerupShopItem* slot = Slot(kRapidFire);
  ASSERT_NE(slot, nullptr);
  // A part counts as shown only when its parents are active too.
  auto shown = [this](const char* part) { return SlotPart(kRapidFire, part)->ActiveInHierarchy(); };

  EXPECT_EQ(slot->buttonImage->color, (Color{c.buttonTint, c.buttonTint, c.buttonTint, 1}));
  EXPECT_EQ(slot->iconImage->color, (Color{c.iconTint, c.iconTint, c.iconTint, 1}));
  EXPECT_EQ(shown("LockedIcon"), c.locked);
  EXPECT_EQ(shown("LockedText"), c.locked);
  if (c.locked) {
    EXPECT_EQ(slot->lockedText->text, "UNLOCKED AT RANK 2");
  }
  EXPECT_EQ(shown("NameText"), c.name);
  if (c.name) {
    EXPECT_EQ(slot->nameText->text, "Rapid Fire");
  }
  EXPECT_EQ(shown("BuyText"), c.buy);
  EXPECT_EQ(shown("LevelBar"), c.bar);
  if (c.bar) {
    EXPECT_EQ(slot->levelIndicator->currentLevel, c.level);
  }
  EXPECT_EQ(shown("UpgradeIcon"), c.upgrade);
  // The picture is the same in every state; only its tint changes.
  EXPECT_EQ(slot->iconImage->sprite, content->sprites->TryFind("card_firerate"));
}

// A locked card hides its name and bar even with a stored level of 2. From level 1 the next step
// costs 300 coins or 6 gems: with 299 coins and 100 gems the upgrade mark is hidden and the icon
// has its full tint, while with 300 coins and no gems the mark shows and the icon is at half tint.
// At level 5 no amount of coins brings the mark up.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotStates,
    ::testing::Values(
        SlotCase{"locked", 1, 0, 10000, 100, 0.25f, 0.5f, true, false, false, false, false},
        SlotCase{"locked_with_a_level", 1, 2, 10000, 100, 0.25f, 0.5f, true, false, false, false,
                 false},
        SlotCase{"for_sale", 2, 0, 10000, 100, 0.68f, 1, false, true, true, false, false},
        SlotCase{"bought_next_in_gems_only", 2, 1, 299, 100, 0.68f, 1, false, true, false, true,
                 false},
        SlotCase{"bought_next_in_coins", 2, 1, 300, 0, 0.68f, 0.5f, false, true, false, true, true},
        SlotCase{"top_level", 2, 5, 100000, 100, 0.68f, 1, false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The slots refresh every frame: a purchase made elsewhere shows on the next one.
TEST_F(PowerupShopFixture, SlotsFollowTheStoredLevelEveryFrame) {
  // Rank 2 unlocks this card, so the slot starts out for sale rather than locked.
  Prefs::SetInt("Rank", 2);
  OpenShop();
  EXPECT_TRUE(SlotPart(kRapidFire, "BuyText")->ActiveInHierarchy());
  Prefs::SetInt("Card_Rapid Fire_Level", 3);
  Step();
  EXPECT_FALSE(SlotPart(kRapidFire, "BuyText")->ActiveInHierarchy());
  EXPECT_EQ(Slot(kRapidFire)->levelIndicator->currentLevel, 3);
}

// Five cards fill two rows column by column: columns of 2, 2 and 1.
TEST_F(PowerupShopFixture, FiveCardsMakeColumnsOfTwoTwoAndOne) {
  content->cards.resize(5);
  OpenShop();
  auto at = [this](int id) {
    return FindAny("Slot_" + std::to_string(id))->GetComponent<RectTransform>()->AnchoredPosition();
  };
  // Ids start at 0, so "Slot_5" would be a sixth slot.
  ASSERT_EQ(FindAny("Slot_5"), nullptr);
  const Vec2 offset = FindAny("PowerupGrid")->GetComponent<PowerupShop>()->offset;
  // Positions are measured from slot 0, so the grid may move as a whole. Slot 3, for example, is
  // in column 1 and row 1, one offset away on both axes.
  for (int id = 0; id < 5; ++id) {
    Vec2 expected =
        at(0) + Vec2{PowerupShop::ColumnOf(id) * offset.x, PowerupShop::RowOf(id) * offset.y};
    EXPECT_EQ(at(id), expected) << "slot " << id;
  }
  // These repeat the layout without ColumnOf and RowOf, so a mistake shared by the grid and those
  // helpers still fails.
  EXPECT_EQ(at(1).x, at(0).x);
  EXPECT_EQ(at(3).x, at(2).x);
  EXPECT_EQ(at(4).y, at(0).y);
  EXPECT_EQ(at(4).x, at(0).x + 2 * offset.x);
  EXPECT_NE(at(1).y, at(0).y);
}

struct FitCase {
  int cards;
  Vec2 window;
};

class GridFits : public PowerupShopFixture, public ::testing::WithParamInterface<FitCase> {};

// Every slot lies inside the tab's content area, for the shipped catalogue and a grown one,
// on a 16:9 window and on a squarer one.
TEST_P(GridFits, EverySlotLiesInsideTheContentArea) {
  const FitCase& c = GetParam();
  // Grows the catalogue with copies of its last card and never shrinks it. Each copy needs its own
  // id, which names its slot, and its own name, which keys its stored level.
  while (static_cast<int>(content->cards.size()) < c.cards) {
    Card extra = content->cards.back();
    extra.id = static_cast<int>(content->cards.size());
    extra.name += " " + std::to_string(extra.id);
    content->cards.push_back(extra);
  }
  engine->camera.screenSize = c.window;
  OpenShop();
  Rect area = FindAny("PowerupsArea")->GetComponent<RectTransform>()->ScreenRect();
  for (int id = 0; id < c.cards; ++id) {
    Rect slot = FindAny("Slot_" + std::to_string(id))->GetComponent<RectTransform>()->ScreenRect();
    // Two opposite corners are enough: if both lie inside an upright rectangle, so does the whole
    // slot.
    EXPECT_TRUE(area.Contains({slot.x, slot.y}) &&
                area.Contains({slot.x + slot.w, slot.y + slot.h}))
        << "slot " << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GridFits,
                         ::testing::Values(FitCase{10, {1280, 720}}, FitCase{10, {1920, 1080}},
                                           FitCase{30, {1280, 720}}, FitCase{30, {1024, 768}}));

// The first two fields go into the indicator; the others are the fill amounts and the level
// expected after one frame.
struct BarCase {
  int levelAmount, currentLevel;
  float room, fill;
  int shownLevel;
};

class LevelBar : public PowerupShopFixture, public ::testing::WithParamInterface<BarCase> {};

// The bar has room for ten levels; fractions stop at a full bar and the level at the card's.
TEST_P(LevelBar, FillsItsRoomAndClamps) {
  const BarCase& c = GetParam();
  OpenShop();
  GameObject* bar = engine->scene().Create("Bar");
  auto image = [&](const char* name) {
    return engine->scene().Create(name, bar)->AddComponent<Image>();
  };
  // The images and levels are all set before the step, because the indicator works from them
  // during that frame.
  auto* indicator = bar->AddComponent<PowerupLevelIndicator>();
  indicator->background = image("Background");
  indicator->overlay = image("Overlay");
  indicator->fill = image("Fill");
  indicator->levelAmount = c.levelAmount;
  indicator->currentLevel = c.currentLevel;
  Step();
  EXPECT_FLOAT_EQ(indicator->background->fillAmount, c.room);
  EXPECT_FLOAT_EQ(indicator->overlay->fillAmount, c.room);
  EXPECT_FLOAT_EQ(indicator->fill->fillAmount, c.fill);
  // The clamped level is written back to the same field the test set.
  EXPECT_EQ(indicator->currentLevel, c.shownLevel);
}

// Five levels take 5 / 10 = 0.5 of the bar, and level 3 fills 0.3 of it. Level 7 of 5 is cut to 5,
// so the fill stops at 0.5. With twelve levels both fractions stop at 1, yet level 11 stays 11 and
// only 15 is cut to 12.
INSTANTIATE_TEST_SUITE_P(Cases, LevelBar,
                         ::testing::Values(BarCase{5, 3, 0.5f, 0.3f, 3},
                                           BarCase{5, 7, 0.5f, 0.5f, 5}, BarCase{12, 11, 1, 1, 11},
                                           BarCase{12, 15, 1, 1, 12}, BarCase{1, 0, 0.1f, 0, 0}));

}  // namespace
}  // namespace sv::testing
