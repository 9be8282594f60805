// The board's per-frame cost: every cell's gravity, the generators and the
// chips' motion tasks on a full 12 by 12 board, at rest and while a cascade
// refills its lower half. A cascade reports its average and its worst frame,
// and the heap allocations per frame, those of frames that made no chip
// apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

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

// This thread's processor time: on a shared machine a frame's wall time
// counts whatever else ran meanwhile.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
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

    struct Frames {
        int count = 0;
        double worstSeconds = 0;
        int worstFrame = 0;
        long allocations = 0;
        // Of those, made in frames in which no chip was made.
        long allocationsWithoutNewChips = 0;
        int framesWithoutNewChips = 0;
    };
    // Frames until the board is full and nothing moves, each timed on its own.
    Frames Settle() {
        Frames f;
        do {
            const long allocations = g_allocations;
            const std::size_t objects = scene.objectCount();
            const double t0 = ThreadSeconds();
            scene.Update(kDt);
            const double s = ThreadSeconds() - t0;
            if (s > f.worstSeconds) {
                f.worstSeconds = s;
                f.worstFrame = f.count;
            }
            f.allocations += g_allocations - allocations;
            if (scene.objectCount() <= objects) {
                f.allocationsWithoutNewChips += g_allocations - allocations;
                ++f.framesWithoutNewChips;
            }
            ++f.count;
        } while (!AtRest() && f.count < 5000);
        return f;
    }

    // Takes the chips of the lower half off the board at once, as the end of
    // their destruction does: marked as destroying, so their motion tasks
    // leave them alone until they go.
    void ClearLowerHalf() {
        for (int y = 0; y < kSize / 2; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Slot* s = Slot::GetSlot(x, y))
                    if (Chip* c = s->chip()) {
                        c->destroying = true;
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
    BoardWorld::Frames total;
    std::vector<double> worstOfEach;
    double worst = 0;
    int worstFrame = 0;
    int cascades = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.ClearLowerHalf();
        state.ResumeTiming();
        BoardWorld::Frames f = w.Settle();
        state.PauseTiming();
        total.count += f.count;
        total.allocations += f.allocations;
        total.allocationsWithoutNewChips += f.allocationsWithoutNewChips;
        total.framesWithoutNewChips += f.framesWithoutNewChips;
        // The first cascade also warms the caches; the worst of the rest counts.
        if (++cascades > 1) {
            worstOfEach.push_back(f.worstSeconds);
            if (f.worstSeconds > worst) {
                worst = f.worstSeconds;
                worstFrame = f.worstFrame;
            }
        }
        state.ResumeTiming();
    }
    state.counters["frame"] =
        benchmark::Counter(static_cast<double>(total.count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Processor time of the worst frame of a cascade: that of a typical one (the
    // median over the cascades of each one's worst), and the worst of all, which
    // on a shared machine also holds whatever interrupted that frame; and which
    // frame of its cascade the worst of all was.
    if (!worstOfEach.empty()) {
        auto middle = worstOfEach.begin() + static_cast<std::ptrdiff_t>(worstOfEach.size() / 2);
        std::nth_element(worstOfEach.begin(), middle, worstOfEach.end());
        state.counters["worst_frame_us"] = *middle * 1e6;
    }
    state.counters["worst_frame_max_us"] = worst * 1e6;
    state.counters["worst_frame_index"] = worstFrame;
    state.counters["frames_per_cascade"] =
        static_cast<double>(total.count) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(total.allocations) / std::max(total.count, 1);
    state.counters["allocs_per_frame_without_new_chips"] =
        static_cast<double>(total.allocationsWithoutNewChips) /
        std::max(total.framesWithoutNewChips, 1);
}
BENCHMARK(BM_BoardFrameDuringACascade)->Unit(benchmark::kMillisecond);

void BM_BoardFrameAtRest(benchmark::State& state) {
    BoardWorld w;
    long before = g_allocations;
    for (auto _ : state) w.scene.Update(kDt);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
    // What the frames held, so that a board that was not at rest shows it.
    int chips = 0;
    for (auto& [coord, slot] : Slot::all)
        if (slot && slot->chip()) ++chips;
    state.SetLabel(std::to_string(Slot::all.size()) + " cells, " + std::to_string(chips) +
                   " chips, " + std::to_string(Chip::busyList.size()) + " moving");
}
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
