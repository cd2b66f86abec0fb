#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_mapping.h"
#include "engine/render/sprite.h"

namespace sv {

class Random;

// A value drawn uniformly from [min, max] for each particle.
struct FloatRange {
  float min = 0;
  float max = 0;
};

// A value over a particle's life (t from 0 at birth to 1 at death): linear between keys,
// the first and last keys held beyond their ends. No keys means 1 (a factor that changes nothing).
struct LifeCurve {
  struct Key {
    float t;
    float value;
  };
  std::vector<Key> keys;
  float Evaluate(float t) const;
};

struct LifeGradient {
  struct Key {
    float t;
    Color color;
  };
  std::vector<Key> keys;
  Color Evaluate(float t) const;  // white without keys
};

// `count` particles (a whole number drawn from [minCount, maxCount]) at `time` seconds into the
// system's cycle, repeated `cycles` times every `interval` seconds.
struct ParticleBurst {
  float time = 0;
  int minCount = 10;
  int maxCount = 10;
  int cycles = 1;
  float interval = 0.01f;
};

struct Particle {
  Vec2 position;  // world units (relative to the object in local simulation)
  Vec2 velocity;
  float rotation = 0;  // degrees
  float angularVelocity = 0;
  float startSize = 0;
  Color startColor;
  float age = 0;
  float lifetime = 1;
  float size = 0;  // current, after the size over life
  Color color;     // current, after the colour over life
};

enum class SimulationSpace : uint8_t {
  World,  // particles stay where they were born when the object moves
  Local,  // particles move with the object
};

// Cosmetic particle bursts: sparks, smoke, explosions, the nuke blast. Randomness comes from
// the engine's cosmetic source, so particles never change a run.
class ParticleSystem : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // Main settings.
  float duration = 1;  // seconds of one emission cycle
  bool looping = false;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 1000;
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{5, 5};       // world units per second
  FloatRange startSize{0.2f, 0.2f};  // world units, the larger side of the sprite
  FloatRange startRotation{0, 0};    // degrees
  FloatRange angularVelocity{0, 0};  // degrees per second
  Color startColor = Color::White();
  // When set, each particle's colour is drawn between startColor and this.
  std::optional<Color> startColorAlt;
  Vec2 gravity;                  // world units per second squared
  float drag = 0;                // share of the speed lost per second
  bool alignToVelocity = false;  // turn each particle along its motion (streaks)

  // Emission.
  float rateOverTime = 0;  // particles per second while playing
  std::vector<ParticleBurst> bursts;

  // Shape: directions within `arc` degrees starting `arcStart` degrees from the object's +x;
  // positions within `radius` of the object (on the rim when emitFromEdge).
  float radius = 0;
  float arc = 360;
  float arcStart = 0;
  bool emitFromEdge = false;

  // Over the particle's life.
  LifeGradient colorOverLifetime;
  LifeCurve sizeOverLifetime;

  // Drawing: no sprite draws filled squares.
  const Sprite* sprite = nullptr;
  Material material = Material::Additive;
  int sortingOrder = 0;

  // Particles that hit colliders (the physics step reads them through All()).
  bool collision = false;

  void Play();
  // Stops emitting; `clear` also removes the living particles.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles at once, playing or not.
  void Emit(int count);

  bool IsPlaying() const { return playing_; }
  // Still emitting or has particles left: an effect is done once this is false.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  Vec2 WorldPosition(const Particle& p) const;
  // Removes particle `index` (a particle that hit something).
  void Kill(size_t index);

  // Advances the system by `dt` seconds (Update does this with the frame's time).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;

  void AppendTo(DrawList& list, const PixelMapping& mapping, const Rect& target) const;
  // Every live particle system, in creation order.
  static const std::vector<ParticleSystem*>& All();

 private:
  static size_t& RegistrySlot(ParticleSystem& system);
  void EmitOne(Random& random);
  void EmitBursts(float from, float to);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float rateCarry_ = 0;
  size_t registrySlot_ = 0;
};

}  // namespace sv
