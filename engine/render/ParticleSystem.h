#pragma once
// A simple particle emitter, simulated on the engine side (headless too) with
// the looks random stream. Particles live in world space: they start at the
// object's position within `shapeRadius`, fly off in a direction within
// `spreadAngle` degrees around `direction` (360 = every way), fall with
// gravity, and change size and colour over their life.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A constant, or a value picked uniformly in [min, max] for each particle.
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float c) : min(c), max(c) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const;
};

struct ParticleBurst {
    float time = 0;
    int count = 0;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    Color startColor;
    float life() const { return lifetime > 0 ? age / lifetime : 1.0f; }  // 0..1
};

class ParticleSystem : public ComponentOf<ParticleSystem, Renderer> {
  public:
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    MinMax startLifetime{1};
    MinMax startSpeed{2};
    MinMax startSize{0.2f};
    MinMax startRotation{0};
    MinMax angularVelocity{0};
    Color startColor = Color::white();
    Color startColorMax = Color::white();  // each particle's colour lies between the two
    float gravity = 0;                     // world units per second squared, downward
    float rateOverTime = 10;               // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    Vector2 direction{0, 1};
    float spreadAngle = 360;
    float shapeRadius = 0;
    float drag = 0;  // fraction of speed lost per second
    // Over the life of a particle its size is multiplied from `sizeStart` to
    // `sizeEnd` and its colour from `colorStart` to `colorEnd`.
    float sizeStart = 1, sizeEnd = 1;
    Color colorStart = Color::white(), colorEnd = Color::white();
    Sprite sprite{"particle_dot"};

    void Play();
    void Stop();  // no more emission; live particles run out
    void Clear();
    void Emit(int count);
    bool isEmitting() const { return emitting_; }
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // The size and colour of a particle now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Moves the simulation on; what Update does with the frame's time.
    void Simulate(float seconds);

    void Awake() override;
    void Update() override;

  private:
    void EmitOne();
    std::vector<Particle> particles_;
    float time_ = 0;
    std::size_t nextBurst_ = 0;
    bool emitting_ = false;
};

}  // namespace engine
