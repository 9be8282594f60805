/*
 * Runs a particle emitter on a clock of its own. Play rewinds the clock, and each Update passes
 * the frame's time to Simulate, which ages and moves the live particles, drops the dead, then
 * emits the bursts and the steady flow due in that step. Awake must sort the bursts first, because
 * nextBurst_ only walks forward through them until a cycle ends.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace engine {

float MinMax::Pick() const {
    // A constant takes no number from the shared random stream.
    if (min == max) return min;
    return Random::Looks().Range(min, max);
}

void ParticleSystem::Awake() {
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    emitting_ = true;
    time_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued, and no random numbers are used up.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    RandomStream& r = Random::Looks();
    Particle p;
    float base = std::atan2(direction.y, direction.x) * Mathf::Rad2Deg;
    // Direction (0, 1) is 90 degrees; a spread of 60 then gives angles from 60 to 120.
    float angle = (base + r.Range(-0.5f, 0.5f) * spreadAngle) * Mathf::Deg2Rad;
    Vector3 dir{std::cos(angle), std::sin(angle), 0};
    Vector3 origin = gameObject() ? transform().position() : Vector3{};
    if (shapeRadius > 0) {
        float a = r.Range(0.0f, 2 * Mathf::PI);
        // The square root spreads particles evenly over the disc; a plain random distance would
        // crowd the centre.
        float d = shapeRadius * std::sqrt(r.Value());
        origin += Vector3{std::cos(a) * d, std::sin(a) * d, 0};
    }
    p.position = origin;
    p.velocity = dir * startSpeed.Pick();
    // A tiny minimum keeps the lifetime positive, since a particle's life divides by it.
    p.lifetime = std::max(startLifetime.Pick(), 1e-3f);
    p.startSize = startSize.Pick();
    p.rotation = startRotation.Pick();
    p.angularVelocity = angularVelocity.Pick();
    p.startColor = startColor == startColorMax ? startColor
                                               : Color::Lerp(startColor, startColorMax, r.Value());
    particles_.push_back(p);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.startSize * Mathf::LerpUnclamped(sizeStart, sizeEnd, Mathf::Clamp01(p.life()));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * Color::Lerp(colorStart, colorEnd, p.life());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the live particles first, so new ones start fresh.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    float from = time_;
    float to = time_ + dt;
    // Emission of a one-shot system stops at its duration, even when the step runs past it.
    float end = looping ? to : std::min(to, duration);
    // Bursts in (from, to], repeating every cycle when looping.
    while (true) {
        if (bursts.empty() || duration <= 0) break;
        if (nextBurst_ >= bursts.size()) {
            if (!looping) break;
            // Duration 1 and a step from 0.9 to 1.1 give a cycle end of 1; the list restarts
            // there, so a burst at 0.05 still fires in this step.
            float cycleEnd = (std::floor(from / duration) + 1) * duration;
            if (cycleEnd > to) break;
            nextBurst_ = 0;
            from = cycleEnd;
            continue;
        }
        float cycleStart = std::floor(from / duration) * duration;
        float t = cycleStart + bursts[nextBurst_].time;
        if (t > end) break;
        Emit(bursts[nextBurst_].count);
        ++nextBurst_;
    }
    if (rateOverTime > 0) {
        // Counted from the clock, not summed per frame, so rounding never loses one.
        auto count = [this](float t) {
            return static_cast<long>(std::floor(static_cast<double>(t) * rateOverTime + 1e-4));
        };
        // At 10 per second, a step from 0.25 to 0.5 emits 5 - 2 = 3.
        Emit(static_cast<int>(count(end) - count(std::min(time_, end))));
    }
    time_ = to;
    if (!looping && time_ >= duration) emitting_ = false;
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
