#include "game/presentation/currency_exchange_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/services/audio_manager.h"

namespace sv {

namespace {

int Index(CurrencyType type) {
  return type == CurrencyType::GEM ? 1 : 0;
}

const char* Plural(CurrencyType type) {
  return type == CurrencyType::GEM ? "gems" : "coins";
}

bool Flying(const CurrencyExchangeAnimation::CurrencyItem& item) {
  const GameObject* object = item.object.Get();
  return object && !object->IsDestroyed();
}

// The centre of an element in screen pixels.
Vec2 ScreenCentre(const RectTransform& rect) {
  Rect r = rect.ScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// A number of seconds a flight may last: never negative, never undefined.
float Seconds(float value) {
  return value > 0 ? value : 0;
}

// The picture a scene without a template of its own flies.
void DefaultCurrencyItem(GameObject& root) {
  auto* rect = root.AddComponent<RectTransform>();
  rect->sizeDelta = {64, 64};
  root.AddComponent<Image>()->preserveAspect = true;
}

}  // namespace

void CurrencyExchangeAnimation::Awake() {
  // Pictures are laid out in this object's rectangle; a bare object fills its parent.
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>()->Stretch();
}

void CurrencyExchangeAnimation::Start() {
  if (!currencyTexts.Alive()) {
    affectCurrencyTextAlpha = false;
  } else if (affectCurrencyTextAlpha) {
    currencyTexts->alpha = 0;
  }
}

void CurrencyExchangeAnimation::AddCurrency(CurrencyType _type, int _currencyAmount,
                                            Ref<RectTransform> _startPos, float _fadeTime) {
  StartRoutine(AddCurrencyAnimation(_type, _currencyAmount, _startPos, _fadeTime));
}

Routine CurrencyExchangeAnimation::AddCurrencyAnimation(CurrencyType _type, int _currencyAmount,
                                                        Ref<RectTransform> _startPos,
                                                        float _fadeTime) {
  if (_currencyAmount < 0) {
    Log::Warning("CurrencyExchangeAnimation on '" + gameObject().name + "': a flight of " +
                 std::to_string(_currencyAmount) + " " + Plural(_type) + " shows nothing");
    _currencyAmount = 0;
  }
  // The units count as unarrived from the call on, so the labels hold them back through the
  // fade-in instead of showing the paid balance and then dropping.
  announced_[Index(_type)] += _currencyAmount;
  // Where the pictures leave from should the start element be gone by then.
  const RectTransform* own = GetComponent<RectTransform>();
  Vec2 startScreen = own ? ScreenCentre(*own) : Vec2{};
  if (RectTransform* start = _startPos.Get()) startScreen = ScreenCentre(*start);

  FadeInCurrencyText(_fadeTime);
  if (affectCurrencyTextAlpha && _fadeTime > 0) co_await WaitSeconds{_fadeTime};

  if (RectTransform* start = _startPos.Get()) startScreen = ScreenCentre(*start);
  int count = std::min(_currencyAmount, kMaxItems);
  std::vector<CurrencyItem> items = CreateCurrencyItems(_type, count, _currencyAmount);
  announced_[Index(_type)] -= _currencyAmount;

  if (count > 0) {
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlaySFX(_type == CurrencyType::GEM ? "UI_GemsSpent" : "UI_CoinsSpent");
  }
  Vec2 start = ToLocal(startScreen);
  Vec2 finish = start;
  if (RectTransform* target = Target(_type)) {
    finish = ToLocal(ScreenCentre(*target));
  } else if (count > 0) {
    Log::Warning("CurrencyExchangeAnimation on '" + gameObject().name + "': no wallet label for " +
                 Plural(_type) + "; the pictures land where they start");
  }
  float reach = std::isfinite(spread) ? std::abs(spread) : 0;
  float shortest = Seconds(std::min(minAnimDuration, maxAnimDuration));
  float longest = Seconds(std::max(minAnimDuration, maxAnimDuration));
  Random& cosmetic = engine().cosmetic;  // looks only: never changes a run
  for (const CurrencyItem& item : items) {
    auto* rect = item.object->GetComponent<RectTransform>();
    item.object->transform.localScale = {1, 1};
    rect->SetAnchor({0.5f, 0.5f});
    rect->pivot = {0.5f, 0.5f};
    Vec2 from = start + Vec2{cosmetic.Range(-reach, reach), 0};
    // The landing point as an anchored position under the picture's own anchors.
    rect->SetLocalPosition(finish);
    Vec2 finalPos = rect->AnchoredPosition();
    rect->SetLocalPosition(from);
    StartRoutine(LerpObject(_type, item.object, finalPos, cosmetic.Range(shortest, longest)));
  }

  co_await WaitUntil{[this] { return !InFlight(); }};
  co_await WaitSeconds{kFadeOutDelay};
  // A flight started meanwhile fades the labels out after its own last landing.
  if (!InFlight()) FadeOutCurrencyText(_fadeTime);
}

std::vector<CurrencyExchangeAnimation::CurrencyItem> CurrencyExchangeAnimation::CreateCurrencyItems(
    CurrencyType _type, int _currencyItemCount, int _units) {
  std::vector<CurrencyItem> items;
  if (_currencyItemCount <= 0) return items;
  items.reserve(static_cast<size_t>(_currencyItemCount));
  const Sprite* sprite = _type == CurrencyType::GEM ? gemSprite : coinSprite;
  // Every picture carries the same share; the first ones take what does not divide evenly.
  int share = _units / _currencyItemCount, extra = _units % _currencyItemCount;
  for (int i = 0; i < _currencyItemCount; ++i) {
    GameObject* object =
        scene().Spawn(currencyItemPrefab ? currencyItemPrefab : Template(DefaultCurrencyItem), {},
                      0, &gameObject());
    if (!object->GetComponent<RectTransform>()) object->AddComponent<RectTransform>();
    Image* image = object->GetComponent<Image>();
    if (!image) image = object->AddComponent<Image>();
    image->raycastTarget = false;  // the pictures never take a touch meant for the screen
    if (i < kVisibleItems) {
      image->sprite = sprite;
    } else {
      image->SetEnabled(false);
    }
    CurrencyItem item{object, _type, share + (i < extra ? 1 : 0)};
    currencyItemList.push_back(item);
    items.push_back(item);
  }
  return items;
}

Routine CurrencyExchangeAnimation::LerpObject(CurrencyType, Ref<GameObject> _currencyItem,
                                              Vec2 _finalPos, float _duration) {
  auto rect = [&]() -> RectTransform* {
    GameObject* object = _currencyItem.Get();
    return object && !object->IsDestroyed() ? object->GetComponent<RectTransform>() : nullptr;
  };
  if (!rect()) {
    Land(_currencyItem);
    co_return;
  }
  Vec2 origin = rect()->AnchoredPosition();
  float elapsed = 0;
  while (elapsed <= _duration) {
    elapsed += engine().time.deltaTime;
    float t = _duration > 0 ? std::min(1.0f, elapsed / _duration) : 1;
    rect()->SetAnchoredPosition(origin + (_finalPos - origin) * t);
    co_await NextFrame{};
    if (!rect()) break;  // gone with its scene: it just stops being shown
  }
  Land(_currencyItem);
}

void CurrencyExchangeAnimation::Land(const Ref<GameObject>& item) {
  std::erase_if(currencyItemList,
                [&](const CurrencyItem& c) { return c.object == item || !c.object.Alive(); });
  if (GameObject* object = item.Get(); object && !object->IsDestroyed()) scene().Destroy(object);
}

void CurrencyExchangeAnimation::FadeInCurrencyText(float _fadeTime) {
  StartFade(1, _fadeTime);
}

void CurrencyExchangeAnimation::FadeOutCurrencyText(float _fadeTime) {
  StartFade(0, _fadeTime);
}

void CurrencyExchangeAnimation::StartFade(float endAlpha, float fadeTime) {
  CanvasGroup* group = currencyTexts.Get();
  if (!group || !affectCurrencyTextAlpha) return;
  // One fade at a time: a later flight's fade-in takes over from an earlier one's fade-out.
  StopRoutine(fade_);
  fade_ = StartRoutine(FadeCurrencyText(group->alpha, endAlpha, fadeTime));
}

Routine CurrencyExchangeAnimation::FadeCurrencyText(float _startAlpha, float _endAlpha,
                                                    float _fadeTime) {
  double begin = engine().time.time;
  for (;;) {
    co_await EndOfFrame{};
    float f = 1;
    if (_fadeTime > 0) {
      f = std::clamp(static_cast<float>((engine().time.time - begin) / _fadeTime), 0.0f, 1.0f);
    }
    CanvasGroup* group = currencyTexts.Get();
    if (!group) co_return;
    group->alpha = _startAlpha + (_endAlpha - _startAlpha) * f;
    if (f >= 1) co_return;
  }
}

int CurrencyExchangeAnimation::Unarrived(CurrencyType type) const {
  int64_t units = announced_[Index(type)];
  for (const CurrencyItem& item : currencyItemList) {
    if (Index(item.type) == Index(type) && Flying(item)) units += item.units;
  }
  return static_cast<int>(std::min<int64_t>(units, std::numeric_limits<int>::max()));
}

int CurrencyExchangeAnimation::ShownBalance(CurrencyType type) const {
  int stored = CurrencyBalance(type);
  int unarrived = Unarrived(type);
  if (unarrived == 0) return stored;
  // A purchase made while pictures fly can take the stored balance below what is still on
  // its way; the label then waits at 0 for the landings to catch up.
  int64_t shown = int64_t{stored} - unarrived;
  return static_cast<int>(std::max<int64_t>(shown, std::min(stored, 0)));
}

int CurrencyExchangeAnimation::ShownBalance(CurrencyType type,
                                            const CurrencyExchangeAnimation* flight) {
  return flight ? flight->ShownBalance(type) : CurrencyBalance(type);
}

bool CurrencyExchangeAnimation::InFlight() const {
  if (announced_[0] > 0 || announced_[1] > 0) return true;
  return std::any_of(currencyItemList.begin(), currencyItemList.end(), Flying);
}

Vec2 CurrencyExchangeAnimation::ToLocal(Vec2 screenPoint) const {
  const RectTransform* rect = GetComponent<RectTransform>();
  return rect ? rect->ScreenToLocal(screenPoint).value_or(Vec2{}) : Vec2{};
}

RectTransform* CurrencyExchangeAnimation::Target(CurrencyType type) const {
  return type == CurrencyType::GEM ? gemsText.Get() : coinText.Get();
}

}  // namespace sv
