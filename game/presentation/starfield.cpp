#include "game/presentation/starfield.h"

#include <cmath>

#include "engine/frame/engine.h"
#include "engine/render/sprite_renderer.h"

namespace sv {

void Starfield::Start() {
  Random& random = engine().cosmetic;
  Vec2 half = scene().Part<Camera>().HalfExtents();
  Vec2 centre = scene().Part<Camera>().position;
  for (size_t l = 0; l < layers.size(); ++l) {
    const StarLayer& layer = layers[l];
    for (int i = 0; i < layer.count; ++i) {
      GameObject* object = scene().Create("Star", &gameObject());
      auto* renderer = object->AddComponent<SpriteRenderer>(layer.sprite);
      renderer->sortingOrder = layer.sortingOrder;
      Star star;
      star.renderer = renderer;
      star.layer = l;
      Dress(star);
      float margin = star.halfWidth;
      object->transform.SetPosition({centre.x + random.Range(-half.x - margin, half.x + margin),
                                     centre.y + random.Range(-half.y, half.y)});
      stars.push_back(star);
    }
  }
  twinkleTime = engine().time.unscaledTime;
}

void Starfield::Dress(Star& star) {
  Random& random = engine().cosmetic;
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

void Starfield::Update() {
  const Camera& camera = scene().Part<Camera>();
  Vec2 half = camera.HalfExtents();
  Vec2 centre = camera.position;
  float dt = engine().time.deltaTime;
  double now = engine().time.unscaledTime;
  double elapsed = now - twinkleTime;
  twinkleTime = now;
  Random& random = engine().cosmetic;
  // The field usually sits unmoved at the origin: its stars' local positions are then their
  // world positions, with no transform to go through.
  const Transform& field = transform();
  const bool atOrigin = !field.Parent() && field.localPosition == Vec2{} &&
                        field.localRotation == 0 && field.localScale == Vec2{1, 1};
  for (Star& star : stars) {
    SpriteRenderer* renderer = star.renderer.Get();
    if (!renderer) continue;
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
