// Cost of the engine's per-frame machinery: resuming waiting tasks and
// updating components.
#include <benchmark/benchmark.h>

#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Has no Update of its own, so the task benchmark measures resumption rather than component work.
struct Host : ComponentOf<Host> {};

// Never finishes, so the number of waiting tasks stays constant from frame to frame. The counter
// is held by reference and must outlive the task.
FrameTask WaitEveryFrame(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame();
    }
}

void BM_ResumeTasksWaitingForTheNextFrame(benchmark::State& state) {
    Time::Reset();
    const int n = static_cast<int>(state.range(0));
    int counter = 0;
    {
        // The inner scope ends the scene before the counter its suspended tasks refer to.
        Scene scene;
        GameObject* o = scene.CreateObject("host");
        o->AddComponent<Host>();
        for (int i = 0; i < n; ++i) o->StartTask(WaitEveryFrame(counter));
        for (auto _ : state) scene.Update(1.0f / 60.0f);
        // Inverting the rate gives time per resumption: 100 frames with 10000 tasks divide the
        // elapsed time by 1,000,000.
        state.counters["ns_per_task"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * n,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_ResumeTasksWaitingForTheNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Spinner : ComponentOf<Spinner> {
    float angle = 0;
    void Update() override {
        // Turns 90 degrees a second, so a step of 1/60 s adds 1.5 degrees.
        angle += Time::deltaTime() * 90.0f;
        transform().localEulerAngles.z = angle;
    }
};

void BM_SceneFrameWithUpdatingComponents(benchmark::State& state) {
    Time::Reset();
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    for (int i = 0; i < n; ++i) scene.CreateObject("o")->AddComponent<Spinner>();
    // Run before the timed loop, so one-off start work does not count towards the per-frame
    // figure.
    scene.Update(1.0f / 60.0f);  // Start everything
    for (auto _ : state) scene.Update(1.0f / 60.0f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneFrameWithUpdatingComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
