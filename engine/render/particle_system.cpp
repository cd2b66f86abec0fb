/*
 * Emits, ages and draws short-lived particles. Update passes the frame's time to Simulate, which
 * emits from the rate and the bursts, moves every particle, drops the expired ones and refreshes
 * size and colour. AppendTo then turns the survivors into quads without changing them. Positions
 * and velocities are kept in the space simulationSpace names, so emission and drawing must agree
 * on where the object's rotation is applied.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_renderer.h"

namespace sv {
namespace {
using Registry = RenderRegistry<ParticleSystem>;

// A looping system whose frame covers many cycles (a long pause) emits at most this many.
constexpr int kMaxCyclesPerStep = 4;

// A fixed range takes nothing from the random source, so widening one shifts the numbers all later
// draws get.
float Draw(Random& random, FloatRange r) {
  return r.max > r.min ? random.Range(r.min, r.max) : r.min;
}

// Keys must be in rising t, as the first one at or past t ends the search. Keys (0, 1) and (1, 0)
// give 0.75 at t = 0.25. Two keys sharing a t make a step: the first counts at t itself, the
// second just after.
template <class Key, class T, class Lerp>
T EvaluateKeys(const std::vector<Key>& keys, float t, T none, T Key::*value, Lerp lerp) {
  if (keys.empty()) return none;
  if (t <= keys.front().t) return keys.front().*value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.t - a.t;
      return lerp(a.*value, b.*value, span > 0 ? (t - a.t) / span : 1.0f);
    }
  }
  return keys.back().*value;
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

float LifeCurve::Evaluate(float t) const {
  return EvaluateKeys(keys, t, 1.0f, &Key::value,
                      [](float a, float b, float u) { return a + (b - a) * u; });
}

Color LifeGradient::Evaluate(float t) const {
  return EvaluateKeys(keys, t, Color::White(), &Key::color, Color::Lerp);
}

ParticleSystem::ParticleSystem() {
  Registry::Add(this, RegistrySlot);
}

ParticleSystem::~ParticleSystem() {
  // The slot is current even after the registry closed holes, because closing rewrites it through
  // RegistrySlot.
  Registry::Remove(registrySlot_);
}

// Destroying a system while walking this list leaves a nullptr in its place until the next call,
// and creating one may move the list's storage.
const std::vector<ParticleSystem*>& ParticleSystem::All() {
  return Registry::Live(RegistrySlot);
}

size_t& ParticleSystem::RegistrySlot(ParticleSystem& system) {
  return system.registrySlot_;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

// Restarts the cycle from 0 but keeps living particles; while already playing it changes nothing.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
}

// Without `clear` the living particles stay, and Simulate goes on ageing them until they expire.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Random& random = engine().cosmetic;
  for (int i = 0; i < count; ++i) EmitOne(random);
}

// Later particles move down one place, so a loop over indices must run backwards or stay on
// `index` after a kill.
void ParticleSystem::Kill(size_t index) {
  if (index < particles_.size())
    particles_.erase(particles_.begin() + static_cast<ptrdiff_t>(index));
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::Local ? transform().TransformPoint(p.position)
                                                   : p.position;
}

void ParticleSystem::EmitOne(Random& random) {
  // At the limit new particles are dropped; living ones are not replaced.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  float angle = arcStart + (arc != 0 ? random.Range(0.0f, arc) : 0.0f);
  // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half the
  // radius, and that inner disc has a quarter of the area.
  float dist = radius <= 0 ? 0 : emitFromEdge ? radius : radius * std::sqrt(random.Value());
  bool local = simulationSpace == SimulationSpace::Local;
  // Local particles leave out the object's rotation here, since WorldPosition and AppendTo apply
  // it when drawing; adding it now would turn them twice.
  Vec2 dir = Rotate({1, 0}, local ? angle : angle + transform().Rotation());
  float speed = Draw(random, startSpeed);
  p.position = local ? dir * dist : transform().Position() + dir * dist;
  p.velocity = dir * speed;
  // Lifetime is a divisor in Simulate, so it stays above zero.
  p.lifetime = std::max(Draw(random, startLifetime), 1e-4f);
  p.startSize = Draw(random, startSize);
  p.rotation = Draw(random, startRotation);
  p.angularVelocity = Draw(random, angularVelocity);
  p.startColor =
      startColorAlt ? Color::Lerp(startColor, *startColorAlt, random.Value()) : startColor;
  p.size = p.startSize * sizeOverLifetime.Evaluate(0);
  p.color = Multiply(p.startColor, colorOverLifetime.Evaluate(0));
  particles_.push_back(p);
}

// Fires the bursts due in [from, to) of the current cycle. The half-open range makes a burst on
// the border between two steps fire once, in the later step.
void ParticleSystem::EmitBursts(float from, float to) {
  Random& random = engine().cosmetic;
  for (const ParticleBurst& b : bursts) {
    // Zero or fewer cycles means repeating until the cycle's duration ends the loop.
    int cycles = b.cycles > 0 ? b.cycles : 1 << 20;
    for (int k = 0; k < cycles; ++k) {
      // The smallest interval makes time advance on each repeat, so an endless burst with interval
      // 0 still reaches the end of the cycle.
      float at = b.time + static_cast<float>(k) * std::max(b.interval, 1e-4f);
      if (at >= to || at >= duration) break;
      if (at < from) continue;
      // The + 1 lets maxCount itself be drawn.
      int count = b.maxCount > b.minCount ? random.Range(b.minCount, b.maxCount + 1) : b.minCount;
      for (int i = 0; i < count; ++i) EmitOne(random);
    }
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Emit first, so a burst at the start of the step has lived the step's time.
  if (playing_ && dt > 0) {
    Random& random = engine().cosmetic;
    // Fractions carry over to the next step: 50 per second over 0.05 s is 2.5, so 2 are emitted
    // and 0.5 waits.
    rateCarry_ += rateOverTime * dt;
    int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    for (int i = 0; i < fromRate; ++i) EmitOne(random);

    float from = cycleTime_, to = cycleTime_ + dt;
    // Splits the step at cycle ends. With duration 1, cycleTime_ 0.9 and dt 0.3, a looping system
    // fires bursts in [0.9, 1), then in [0, 0.2), and ends at 0.2.
    for (int cycle = 0; playing_; ++cycle) {
      EmitBursts(from, to);
      if (to < duration) {
        cycleTime_ = to;
        break;
      }
      if (!looping || cycle + 1 >= kMaxCyclesPerStep) {
        cycleTime_ = looping ? 0 : duration;
        playing_ = looping;
        break;
      }
      from = 0;
      to -= duration;
    }
  }

  // Age and move the living.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  // Expired particles go before the curves are read, so t stays below 1.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  for (Particle& p : particles_) {
    float t = p.age / p.lifetime;
    p.size = p.startSize * sizeOverLifetime.Evaluate(t);
    p.color = Multiply(p.startColor, colorOverLifetime.Evaluate(t));
  }
}

void ParticleSystem::Update() {
  const Time& time = engine().time;
  Simulate(useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

void ParticleSystem::AppendTo(DrawList& list, const PixelMapping& mapping,
                              const Rect& target) const {
  if (particles_.empty()) return;
  bool local = simulationSpace == SimulationSpace::Local;
  float objectRotation = local ? transform().Rotation() : 0;
  Vec2 aspect{1, 1};
  if (sprite && sprite->size.x > 0 && sprite->size.y > 0) {
    // Scales the longer side to 1, so p.size is that side's length: a 2x1 sprite at size 1 is
    // drawn 1 by 0.5.
    float m = std::max(sprite->size.x, sprite->size.y);
    aspect = {sprite->size.x / m, sprite->size.y / m};
  }
  TextureId texture = sprite ? sprite->texture : 0;
  Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  int64_t layer = DrawList::WorldLayer(sortingOrder);
  for (const Particle& p : particles_) {
    Vec2 centre = WorldPosition(p);
    float rotation = p.rotation + objectRotation;
    // A particle almost at rest has no usable heading and keeps its own rotation.
    if (alignToVelocity && p.velocity.SqrLength() > 1e-12f) {
      Vec2 v = local ? Rotate(p.velocity, objectRotation) : p.velocity;
      rotation = std::atan2(v.y, v.x) * kRadToDeg;
    }
    Vec2 half = aspect * (p.size * 0.5f);
    Vec2 ax = Rotate({half.x, 0}, rotation), ay = Rotate({0, half.y}, rotation);
    // Top-left, top-right, bottom-right, bottom-left before rotation, in y-up world space, the
    // order DrawQuad expects.
    const Vec2 corners[4] = {centre - ax + ay, centre + ax + ay, centre + ax - ay,
                             centre - ax - ay};
    AppendWorldQuad(list, layer, corners, mapping, target, texture, uv, p.color, material);
  }
}

}  // namespace sv
