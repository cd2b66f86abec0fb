#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/vec2.h"
#include "game/presentation/currency_type.h"

namespace sv {

class CanvasGroup;
class RectTransform;
struct Sprite;

// Coins or gems flying from a screen element to the wallet label of their currency.
//
// The flight shows a payment; it is not the payment. The caller stores the whole amount the
// moment it is earned (PayCurrency), then starts the flight: closing the game mid-flight loses
// nothing. Until a picture lands, the units it carries count as unarrived, and a wallet label
// that shows ShownBalance (stored balance minus what is still flying to it) counts up by one
// as each picture lands. A picture destroyed before it lands (its scene unloaded) just stops
// being shown.
//
// Flights may overlap: each one flies its own pictures, so every picture of every flight lands
// and the labels reach the stored total. The wallet labels fade out two seconds after the last
// picture of the last flight has landed.
class CurrencyExchangeAnimation : public Component {
 public:
  // At most this many pictures of one flight are visible; the others fly unseen.
  static constexpr int kVisibleItems = 10;
  // At most this many pictures per flight: beyond it each picture carries several units, so a
  // large payment cannot flood the scene with objects.
  static constexpr int kMaxItems = 200;
  // Seconds between the last landing and the fade-out of the wallet labels.
  static constexpr float kFadeOutDelay = 2;

  // One picture in flight: its object, its currency and the units it brings.
  struct CurrencyItem {
    Ref<GameObject> object;
    CurrencyType type = CurrencyType::COIN;
    int units = 1;
  };

  bool affectCurrencyTextAlpha = false;  // fade the wallet labels in and out around a flight
  float minAnimDuration = 0;             // seconds of one picture's flight, drawn from
  float maxAnimDuration = 0.5f;          // [min, max]
  float spread = 1;  // largest sideways offset of a picture's start, in this object's units
  Ref<CanvasGroup> currencyTexts;  // the wallet labels that fade
  Ref<RectTransform> coinText;     // where coin pictures fly to
  Ref<RectTransform> gemsText;     // where gem pictures fly to
  // One flying picture: an interface element with an Image. Without one, a plain 64x64
  // picture flies.
  Template currencyItemPrefab;
  const Sprite* coinSprite = nullptr;
  const Sprite* gemSprite = nullptr;
  std::vector<CurrencyItem> currencyItemList;  // every picture still in flight

  void Awake() override;
  void Start() override;

  // Shows `_currencyAmount` units of `_type`, already stored, flying from `_startPos` to the
  // currency's wallet label; `_fadeTime` is the labels' fade in seconds.
  void AddCurrency(CurrencyType _type, int _currencyAmount, Ref<RectTransform> _startPos,
                   float _fadeTime);
  // The flight itself, for a caller that starts it as a routine of its own.
  Routine AddCurrencyAnimation(CurrencyType _type, int _currencyAmount,
                               Ref<RectTransform> _startPos, float _fadeTime);
  void FadeInCurrencyText(float _fadeTime);
  void FadeOutCurrencyText(float _fadeTime);

  // Units of `type` shown by flights that have not landed yet.
  int Unarrived(CurrencyType type) const;
  // The balance a wallet label shows: the stored one less what is still flying to it.
  int ShownBalance(CurrencyType type) const;
  // The same for a label that may have no flight linked to it.
  static int ShownBalance(CurrencyType type, const CurrencyExchangeAnimation* flight);
  // Whether any unit of either currency is still on its way.
  bool InFlight() const;

 private:
  // Spawns the pictures of one flight, `_units` spread over `_currencyItemCount` of them.
  std::vector<CurrencyItem> CreateCurrencyItems(CurrencyType _type, int _currencyItemCount,
                                                int _units);
  Routine LerpObject(CurrencyType _type, Ref<GameObject> _currencyItem, Vec2 _finalPos,
                     float _duration);
  Routine FadeCurrencyText(float _startAlpha, float _endAlpha, float _fadeTime);
  void StartFade(float endAlpha, float fadeTime);
  // A point on the screen, in this object's units.
  Vec2 ToLocal(Vec2 screenPoint) const;
  RectTransform* Target(CurrencyType type) const;
  void Land(const Ref<GameObject>& item);

  // Units of flights that are still before their pictures (fading the labels in).
  int announced_[2] = {};
  RoutineHandle fade_;
};

}  // namespace sv
