// The board's per-frame cost: every cell's gravity, the generators and the
// chips' motion tasks on a full 12 by 12 board, at rest and while a cascade
// refills its lower half. Also counts the heap allocations per frame: apart
// from the chips the generators make, a frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/ContentAssistant.h"
#include "content/ProjectParameters.h"
#include "content/Templates.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

namespace {
long g_allocations = 0;
}

// Every allocation of the program goes through these, so a frame's can be counted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kSize = 12;
constexpr float kDt = 1.0f / 60.0f;

// The game's managers in a fresh scene with a full 12 by 12 board built by
// the board construction, generators along the top row, the session playing.
class BoardWorld {
  public:
    BoardWorld() {
        engine::Time::Reset();
        engine::Random::Seed(7);
        Slot::all.Clear();
        Chip::busyList.clear();
        Chip::gravityBlockers.clear();

        scene.CreateObject("ProjectParameters")->AddComponent<ProjectParameters>();
        content = scene.CreateObject("ContentAssistant")->AddComponent<ContentAssistant>();
        RegisterTemplates(*content);
        RuleTables rules;
        rules.chipInfos = {{"SimpleChip", "SimpleChip", true}};
        session = scene.CreateObject("SessionAssistant")
                      ->AddComponent<SessionAssistant>(std::move(rules));
        field = scene.CreateObject("FieldAssistant")->AddComponent<FieldAssistant>();

        auto level = std::make_shared<LevelProfile>();
        level->width = kSize;
        level->height = kSize;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                SlotSettings s(x, y);
                s.chip = "SimpleChip";
                s.generator = y == kSize - 1;
                level->slots->push_back(s);
            }
        LevelProfile::main = level;

        session->gameObject()->SetActive(false);
        SessionAssistant::Reset();
        engine::TaskHandle build = field->StartTask(field->CreateField());
        while (build.running()) scene.Update(kDt);
        session->gameObject()->SetActive(true);
        session->isPlaying = true;
        Settle();
    }
    ~BoardWorld() {
        Slot::all.Clear();
        LevelProfile::main.reset();
    }

    bool Full() const {
        for (auto& [coord, slot] : Slot::all)
            if (!slot || !slot->chip()) return false;
        return true;
    }
    bool AtRest() const { return Chip::busyList.empty() && Full(); }

    // Frames until the board is full and nothing moves. Adds to `otherAllocations`
    // what frames in which no chip was made allocated.
    int Settle(long* otherAllocations = nullptr) {
        int frames = 0;
        do {
            const long allocations = g_allocations;
            const std::size_t objects = scene.objectCount();
            scene.Update(kDt);
            if (otherAllocations && scene.objectCount() <= objects)
                *otherAllocations += g_allocations - allocations;
            ++frames;
        } while (!AtRest() && frames < 5000);
        return frames;
    }

    // Takes the chips of the lower half off the board at once.
    void ClearLowerHalf() {
        for (int y = 0; y < kSize / 2; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Slot* s = Slot::GetSlot(x, y))
                    if (Chip* c = s->chip()) {
                        c->ParentRemove();
                        scene.Destroy(c->gameObject());
                    }
    }

    engine::Scene scene;
    ContentAssistant* content = nullptr;
    SessionAssistant* session = nullptr;
    FieldAssistant* field = nullptr;
};

void BM_BoardFrameDuringACascade(benchmark::State& state) {
    BoardWorld w;
    long frames = 0;
    long allocations = 0;
    long chipsMade = 0;
    long otherAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.ClearLowerHalf();
        long before = g_allocations;
        state.ResumeTiming();
        int n = w.Settle(&otherAllocations);
        state.PauseTiming();
        allocations += g_allocations - before;
        frames += n;
        chipsMade += kSize * kSize / 2;
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames_per_cascade"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["allocs_per_new_chip"] =
        static_cast<double>(allocations - otherAllocations) / static_cast<double>(chipsMade);
    // What the frames in which no chip was made allocated, per cascade.
    state.counters["allocs_without_new_chips"] =
        static_cast<double>(otherAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardFrameDuringACascade)->Unit(benchmark::kMillisecond);

void BM_BoardFrameAtRest(benchmark::State& state) {
    BoardWorld w;
    long before = g_allocations;
    for (auto _ : state) w.scene.Update(kDt);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
