#include "game/presentation/starfield.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/engine.h"
#include "engine/render/sprite_renderer.h"

namespace sv {

namespace {
// A layer's count is for a view 16:9 times as wide as it is high; other shapes get as many
// stars as keep the same density, up to four times the count.
constexpr float kCountAspect = 16.0f / 9.0f;
constexpr float kMostCountFactor = 4;
}  // namespace

void Starfield::Start() {
  // One draw from the looks' source seeds the stars' own: whether the stars move (they wait
  // while nothing is drawn) never changes what the other looks draw.
  random_.Seed(static_cast<uint64_t>(engine().cosmetic.Range(0, 1 << 30)) * 2654435761u + 1);
  const Camera& camera = scene().Part<Camera>();
  viewHalf = camera.HalfExtents();
  for (size_t l = 0; l < layers.size(); ++l) {
    for (int i = 0; i < CountFor(layers[l], viewHalf); ++i) ShowStar(l, viewHalf, camera.position);
  }
  twinkleTime = engine().time.unscaledTime;
}

int Starfield::CountFor(const StarLayer& layer, Vec2 half) const {
  float size = scene().Part<Camera>().orthographicSize;
  float reference = size * size * kCountAspect;
  float factor = reference > 0 ? std::min(half.x * half.y / reference, kMostCountFactor) : 1;
  return static_cast<int>(std::lround(layer.count * factor));
}

void Starfield::ShowStar(size_t layer, Vec2 half, Vec2 centre) {
  Star* star = nullptr;
  for (Star& s : stars) {
    if (!s.shown && s.layer == layer && s.renderer) {
      star = &s;
      break;
    }
  }
  if (!star) {
    GameObject* object = scene().Create("Star", &gameObject());
    auto* renderer = object->AddComponent<SpriteRenderer>(layers[layer].sprite);
    renderer->sortingOrder = layers[layer].sortingOrder;
    stars.push_back({});
    star = &stars.back();
    star->renderer = renderer;
    star->layer = layer;
  }
  star->shown = true;
  star->renderer->SetEnabled(true);
  Dress(*star);
  Random& random = random_;
  float margin = star->halfWidth;
  star->renderer->transform().SetPosition(
      {centre.x + random.Range(-half.x - margin, half.x + margin),
       centre.y + random.Range(-half.y, half.y)});
}

void Starfield::FitToView(Vec2 half, Vec2 centre) {
  // The stars keep their places relative to the view: a wider or taller window spreads them
  // out with it (no empty band where the old view ended), a smaller one draws them together.
  Vec2 stretch{viewHalf.x > 0 ? half.x / viewHalf.x : 1, viewHalf.y > 0 ? half.y / viewHalf.y : 1};
  std::vector<int> shown(layers.size(), 0);
  for (Star& star : stars) {
    SpriteRenderer* renderer = star.renderer.Get();
    if (!renderer || !star.shown) continue;
    Transform& t = renderer->transform();
    Vec2 offset = t.Position() - centre;
    t.SetPosition(centre + Vec2{offset.x * stretch.x, offset.y * stretch.y});
    ++shown[star.layer];
  }
  viewHalf = half;
  // Then as many stars as keep each layer's density over the new area.
  for (size_t l = 0; l < layers.size(); ++l) {
    int wanted = CountFor(layers[l], half);
    for (; shown[l] < wanted; ++shown[l]) ShowStar(l, half, centre);
    for (auto s = stars.rbegin(); s != stars.rend() && shown[l] > wanted; ++s) {
      if (s->layer != l || !s->shown) continue;
      s->shown = false;
      if (SpriteRenderer* r = s->renderer.Get()) r->SetEnabled(false);
      --shown[l];
    }
  }
}

size_t Starfield::StarCount() const {
  size_t n = 0;
  for (const Star& star : stars) n += star.shown ? 1 : 0;
  return n;
}

void Starfield::Dress(Star& star) {
  Random& random = random_;
  const StarLayer& layer = layers[star.layer];
  SpriteRenderer* renderer = star.renderer.Get();
  float scale = random.Range(layer.minScale, layer.maxScale);
  renderer->transform().localScale = {scale, scale};
  Color tint = Color::White();
  if (!layer.tints.empty())
    tint = layer.tints[random.Range(0, static_cast<int>(layer.tints.size()))];
  star.alpha = random.Range(layer.minAlpha, layer.maxAlpha);
  star.twinklePhase = random.Range(0.0f, 2 * kPi);
  star.twinkleSpeed = random.Range(layer.minTwinkleSpeed, layer.maxTwinkleSpeed);
  tint.a = star.alpha;
  renderer->color = tint;
  star.halfWidth = HalfWidthOf(star);
  SetTwinkle(star, engine().time.unscaledTime);
}

void Starfield::SetTwinkle(Star& star, double now) const {
  double angle = star.twinklePhase + now * star.twinkleSpeed;
  star.sine = std::sin(angle);
  star.cosine = std::cos(angle);
}

void Starfield::TurnTwinkle(Star& star, double elapsed) {
  if (elapsed != star.turnTime) {
    double angle = elapsed * star.twinkleSpeed;
    star.turnTime = elapsed;
    if (std::fabs(angle) < 0.5) {
      // A frame's turn is small: a few terms of the series are exact to double precision.
      double a2 = angle * angle;
      star.turnSine =
          angle * (1 - a2 * (1.0 / 6) *
                           (1 - a2 * (1.0 / 20) * (1 - a2 * (1.0 / 42) * (1 - a2 * (1.0 / 72)))));
      star.turnCosine =
          1 - a2 * 0.5 *
                  (1 - a2 * (1.0 / 12) *
                           (1 - a2 * (1.0 / 30) * (1 - a2 * (1.0 / 56) * (1 - a2 * (1.0 / 90)))));
    } else {
      star.turnSine = std::sin(angle);
      star.turnCosine = std::cos(angle);
    }
  }
  double s = star.turnSine, c = star.turnCosine;
  double sine = star.sine * c + star.cosine * s;
  double cosine = star.cosine * c - star.sine * s;
  // Keep the pair on the unit circle, so rounding cannot make the twinkle grow or fade.
  double norm = 1.5 - 0.5 * (sine * sine + cosine * cosine);
  star.sine = sine * norm;
  star.cosine = cosine * norm;
}

float Starfield::HalfWidthOf(const Star& star) const {
  const SpriteRenderer* renderer = star.renderer.Get();
  if (!renderer) return 0;
  return renderer->Size().x * renderer->transform().LossyScale().x * 0.5f;
}

void Starfield::CatchUp(Vec2 half, Vec2 centre) {
  Random& random = random_;
  const double now = engine().time.unscaledTime;
  for (Star& star : stars) {
    SpriteRenderer* renderer = star.renderer.Get();
    if (!renderer || !star.shown) continue;
    Transform& t = renderer->transform();
    Vec2 p = t.Position();
    p.x -= layers[star.layer].speed * unseenTime;
    const float left = centre.x - half.x - star.halfWidth;
    if (p.x < left) {
      const float span = 2 * (half.x + star.halfWidth);
      Dress(star);
      p = {left + (span > 0 ? std::fmod(left - p.x, span) : 0),
           centre.y + random.Range(-half.y, half.y)};
    }
    t.SetPosition(p);
    SetTwinkle(star, now);
  }
  twinkleTime = now;
  unseenTime = 0;
  unseen = false;
}

void Starfield::Update() {
  if (!engine().drawn) {
    // Headless play draws nothing: the stars wait, and catch up when a frame is drawn.
    unseenTime += engine().time.deltaTime;
    unseen = true;
    return;
  }
  const Camera& camera = scene().Part<Camera>();
  Vec2 half = camera.HalfExtents();
  Vec2 centre = camera.position;
  if (half != viewHalf) FitToView(half, centre);
  if (unseen) CatchUp(half, centre);
  float dt = engine().time.deltaTime;
  double now = engine().time.unscaledTime;
  double elapsed = now - twinkleTime;
  twinkleTime = now;
  Random& random = random_;
  // The field usually sits unmoved at the origin: its stars' local positions are then their
  // world positions, with no transform to go through.
  const Transform& field = transform();
  const bool atOrigin = !field.Parent() && field.localPosition == Vec2{} &&
                        field.localRotation == 0 && field.localScale == Vec2{1, 1};
  for (Star& star : stars) {
    SpriteRenderer* renderer = star.renderer.Get();
    if (!renderer || !star.shown) continue;
    const StarLayer& layer = layers[star.layer];
    Transform& t = renderer->transform();
    const bool direct = atOrigin && t.Parent() == &gameObject();
    Vec2 p = direct ? t.localPosition : t.Position();
    p.x -= layer.speed * dt;
    if (p.x < centre.x - half.x - star.halfWidth) {
      Dress(star);  // sets the twinkle for now
      p = {centre.x + half.x + star.halfWidth, centre.y + random.Range(-half.y, half.y)};
    } else if (elapsed != 0) {
      TurnTwinkle(star, elapsed);
    }
    if (direct) {
      t.localPosition = p;
    } else {
      t.SetPosition(p);
    }
    // A soft dip now and then: the star keeps its brightness most of the cycle.
    float wave = static_cast<float>(0.5 * (1 + star.sine));
    renderer->color.a = star.alpha * (1 - layer.twinkleDepth * wave * wave * wave);
  }
}

}  // namespace sv
