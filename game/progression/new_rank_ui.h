#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class Image;
class SpriteCatalogue;
class Text;

// The badge screen of the rank-up presentation: "RANK n" and the rank's badge, on the children
// "RankText" and "RankIcon".
class NewRankUI : public Component {
 public:
  const SpriteCatalogue* sprites = nullptr;  // where the badges are found by name
  Ref<Text> rankText;
  Ref<Image> rankIcon;

  void Awake() override;
  void Play(int _newRank);
  // Hides this screen.
  void Button_Continue() { gameObject().SetActive(false); }

  const std::string& RankLabel() const { return rankLabel_; }
  const std::string& Badge() const { return badge_; }

 private:
  std::string rankLabel_;
  std::string badge_;
};

}  // namespace sv
