#pragma once

namespace sv {

class DoubleCoinsSystem;
class Engine;
class RankingUpUI;
class RankupSystem;

// The screens between the end of a run and the game-over screen, found in the running scene
// whether shown or hidden: the rank screen, its rank-up presentation and the double-coins offer.
struct PostRunScreens {
  RankupSystem* rank = nullptr;
  RankingUpUI* rankUp = nullptr;
  DoubleCoinsSystem* offer = nullptr;

  static PostRunScreens Find(Engine& engine);

  bool RankShown() const;
  bool RankUpShown() const;
  bool OfferShown() const;
  // One of them is up: the run has ended and the game-over screen is not reached yet.
  bool AnyShown() const { return RankShown() || RankUpShown() || OfferShown(); }
};

}  // namespace sv
