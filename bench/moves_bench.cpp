// Cost of the move search on the largest board, as the hint, the shuffle and an
// autoplayer call it: every pair of neighbours exchanged in place, rated and
// exchanged back. The boards are built the way a level start builds them, with
// the game's templates and rules, from a 12 by 12 level without holes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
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

constexpr int kSize = 12;

// The chip kinds and mixes the game ships with (assets/rules.json); the move
// search looks every candidate pair up in the mix table.
RuleTables ShippedRules() {
    RuleTables r;
    r.chipInfos = {{"SimpleChip", "SimpleChip", true},
                   {"SimpleBomb", "SimpleBomb", true},
                   {"CrossBomb", "CrossBomb", true},
                   {"Sugar", "Sugar", false},
                   {"Stone", "Stone", false}};
    r.mixes = {{Pair("SimpleBomb", "SimpleBomb"), "SimpleMix"},
               {Pair("CrossBomb", "SimpleBomb"), "CrossSimpleMix"},
               {Pair("CrossBomb", "CrossBomb"), "CrossMix"}};
    return r;
}

class Board {
  public:
    explicit Board(int colorCount) {
        engine::Time::Reset();
        engine::Random::Seed(7);
        Slot::all.Clear();
        Chip::busyList.clear();
        Chip::gravityBlockers.clear();
        scene_.CreateObject("ProjectParameters")->AddComponent<ProjectParameters>();
        content_ = scene_.CreateObject("ContentAssistant")->AddComponent<ContentAssistant>();
        RegisterTemplates(*content_);
        content_->Initialize();

        session_ =
            scene_.CreateObject("SessionAssistant")->AddComponent<SessionAssistant>(ShippedRules());
        field_ = scene_.CreateObject("FieldAssistant")->AddComponent<FieldAssistant>();

        auto level = std::make_shared<LevelProfile>();
        level->width = kSize;
        level->height = kSize;
        level->colorCount = colorCount;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                SlotSettings cell(x, y);
                cell.chip = "SimpleChip";
                level->slots->push_back(cell);
            }
        LevelProfile::main = level;

        // As the level start does: the session manager off while the board grows.
        session_->gameObject()->SetActive(false);
        SessionAssistant::Reset();
        engine::TaskHandle build = field_->StartTask(field_->CreateField());
        while (build.running()) scene_.Update(1.0f / 60);
        session_->gameObject()->SetActive(true);
        session_->isPlaying = true;
    }
    ~Board() {
        Slot::all.Clear();
        LevelProfile::main.reset();
    }
    SessionAssistant& session() { return *session_; }

  private:
    engine::Scene scene_;
    ContentAssistant* content_ = nullptr;
    SessionAssistant* session_ = nullptr;
    FieldAssistant* field_ = nullptr;
};

// Six colours give the usual sparse set of moves; four colours give many, each
// carrying its solution.
void BM_FindMovesFullBoard(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<Move> moves = board.session().FindMoves();
        found = moves.size();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(found);
}
BENCHMARK(BM_FindMovesFullBoard)->ArgName("colours")->Arg(6)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
