#pragma once
// One displayed frame of the game, as every back end runs it: the scene
// updated engine::Time::stepsPerFrame() times by `dt` (more than once while
// the game fast-forwards, as on a tap during the end-of-level bonus), the
// frame's input seen by the first of them only.

namespace engine {

class Scene;

void StepFrame(Scene& scene, float dt);

}  // namespace engine
