/*
 * Checks the coloured text that lists a ship's bonuses, running a table of bonus lists through
 * DescribeShipBonuses and comparing whole strings, markup and line breaks included.
 */
#include "game/storefront/ship_bonus_text.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using T = ShipBonusTypes;

struct Case {
  const char* what;
  std::vector<ShipBonus> bonuses;
  const char* text;
};

TEST(ShipBonusText, OneLinePerBonusAsTheShipFliesIt) {
  // Percentages must be rounded, not truncated: 1.3f is stored slightly below 1.3, so cutting off
  // the fraction could give 29 instead of 30.
  const Case cases[] = {
      {"none", {}, ""},
      {"one", {{T::FIRERATE_MULTIPLIER, 1.1f}}, "<color=#7CFF9A>+10%</color> fire rate"},
      {"in the ship's order",
       {{T::COIN_MULTIPLIER, 1.25f}, {T::EXP_MULTIPLIER, 1.1f}},
       "<color=#7CFF9A>+25%</color> coins\n<color=#7CFF9A>+10%</color> EXP"},
      {"the later of a type wins, in the place of the first",
       {{T::DAMAGE_MULTIPLIER, 1.15f}, {T::COIN_MULTIPLIER, 1.5f}, {T::DAMAGE_MULTIPLIER, 1.3f}},
       "<color=#7CFF9A>+30%</color> damage\n<color=#7CFF9A>+50%</color> coins"},
      {"no change is no bonus", {{T::EXP_MULTIPLIER, 1.0f}}, ""},
      {"a cut", {{T::FIRERATE_MULTIPLIER, 0.9f}}, "<color=#FF8A7A>-10%</color> fire rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DescribeShipBonuses(c.bonuses), c.text);
  }
}

}  // namespace
}  // namespace sv
