/*
 * Steps one particle system by hand and checks its particle counts, its fading and its random
 * draws. A fresh scene with a single object is built for each test, and the shared random streams
 * are reseeded first. The tests set the system's fields, call Play and then advance it with
 * Simulate or Emit, so neither a scene update nor a real clock takes part.
 */
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { Random::Seed(7); }
    Scene scene;
    GameObject* obj = scene.CreateObject("sparks");
    ParticleSystem* ps = obj->AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ps->rateOverTime = 0;
    ps->bursts = {{0, 10}};
    ps->startLifetime = 0.5f;
    ps->duration = 1;
    ps->Play();
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Simulate(0.48f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Simulate(0.02f);  // age 0.5: gone
    EXPECT_EQ(ps->particleCount(), 0);
    // Emission follows the duration of 1, not the particles: at 0.51 seconds none is alive, yet
    // the system still emits. The next step takes it to 1.11.
    EXPECT_TRUE(ps->isEmitting());
    ps->Simulate(0.6f);  // past the duration, not looping
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, RateGravitySizeAndColourOverLife) {
    ps->rateOverTime = 20;
    ps->duration = 0.5f;
    ps->startLifetime = 10;
    ps->startSpeed = 0;
    ps->gravity = 10;
    ps->sizeStart = 1;
    ps->sizeEnd = 0;
    ps->colorStart = Color::white();
    ps->colorEnd = Color::clear();
    ps->Play();
    for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 10);  // 20 per second for half a second
    const Particle& first = ps->particles().front();
    EXPECT_LT(first.position.y, -4.0f);  // fell for about a second
    // Both end values are 0, so a linear fade leaves the factor 1 - life: a tenth of the way
    // through its lifetime a particle keeps nine tenths of its size and alpha.
    EXPECT_NEAR(ps->SizeOf(first), first.startSize * (1 - first.life()), 1e-5f);
    EXPECT_NEAR(ps->ColorOf(first).a, 1 - first.life(), 1e-5f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto run = [&](std::uint64_t seed) {
        Random::Seed(seed);
        // Emptying the system keeps particles of the previous run out of this run's list.
        ps->Clear();
        ps->startSpeed = {1, 3};
        ps->Play();
        ps->Emit(5);
        std::vector<float> xs;
        for (auto& p : ps->particles()) xs.push_back(p.velocity.x);
        return xs;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsEveryCycle) {
    ps->rateOverTime = 0;
    ps->looping = true;
    ps->duration = 1;
    // Long enough that both bursts are still alive at the end and add up: 2 * 3 = 6.
    ps->startLifetime = 100;
    ps->bursts = {{0.5f, 3}};
    ps->Play();
    for (int i = 0; i < 250; ++i) ps->Simulate(0.01f);  // bursts at 0.5, 1.5
    EXPECT_EQ(ps->particleCount(), 6);
}

}  // namespace
