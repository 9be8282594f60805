#include "engine/FrameStep.h"

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

namespace engine {

void StepFrame(Scene& scene, float dt) {
    const int steps = Time::stepsPerFrame();
    for (int i = 0; i < steps; ++i) {
        // A press or a key is one event, not one per step.
        if (i > 0) Input::BeginFrame();
        scene.Update(dt);
    }
}

}  // namespace engine
