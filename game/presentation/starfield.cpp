#include "game/presentation/starfield.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace sv {

void Starfield::Start() {
  Random& random = engine().cosmetic;
  Vec2 half = engine().camera.HalfExtents();
  Vec2 centre = engine().camera.position;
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
      float margin = HalfWidthOf(star);
      object->transform.SetPosition({centre.x + random.Range(-half.x - margin, half.x + margin),
                                     centre.y + random.Range(-half.y, half.y)});
      stars.push_back(star);
    }
  }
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
}

float Starfield::HalfWidthOf(const Star& star) const {
  const SpriteRenderer* renderer = star.renderer.Get();
  if (!renderer) return 0;
  return renderer->Size().x * renderer->transform().LossyScale().x * 0.5f;
}

void Starfield::Update() {
  const Engine& e = engine();
  Vec2 half = e.camera.HalfExtents();
  Vec2 centre = e.camera.position;
  float dt = e.time.deltaTime;
  double now = e.time.unscaledTime;
  Random& random = engine().cosmetic;
  for (Star& star : stars) {
    SpriteRenderer* renderer = star.renderer.Get();
    if (!renderer) continue;
    const StarLayer& layer = layers[star.layer];
    Transform& t = renderer->transform();
    Vec2 p = t.Position();
    p.x -= layer.speed * dt;
    float margin = HalfWidthOf(star);
    if (p.x < centre.x - half.x - margin) {
      Dress(star);
      margin = HalfWidthOf(star);
      p = {centre.x + half.x + margin, centre.y + random.Range(-half.y, half.y)};
    }
    t.SetPosition(p);
    // A soft dip now and then: the star keeps its brightness most of the cycle.
    float wave =
        static_cast<float>(0.5 * (1 + std::sin(star.twinklePhase + now * star.twinkleSpeed)));
    renderer->color.a = star.alpha * (1 - layer.twinkleDepth * wave * wave * wave);
  }
}

}  // namespace sv
