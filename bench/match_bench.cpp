// Cost of the match rules on the largest board: the board-wide search and the
// resolution of a board where every chip is in a match.
//
// Two contents: "rules" uses chip kinds whose destruction does nothing and no
// score bubble, so the figure is the match rules' own work (the destruction
// tasks they start are not counted); "game" uses the game's templates as
// played, score bubbles and the first step of every destruction included.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "chips/IChipLogic.h"
#include "content/ContentAssistant.h"
#include "content/ProjectParameters.h"
#include "content/Templates.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

namespace {

constexpr int kSize = 12;

// A chip kind whose destruction ends at once.
class QuietKind : public engine::ComponentOf<QuietKind>, public IChipLogic {
  public:
    std::string type = "SimpleChip";
    engine::FrameTask Destroying() override { co_return; }
    std::string GetChipType() override { return type; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override {
        stack.push_back(chip());
        return stack;
    }
    bool IsMatchable() override { return true; }
    int GetPotencial() override { return 1; }
    Chip* chip() override { return GetComponent<Chip>(); }
};

RuleTables ShippedLikeRules() {
    RuleTables r;
    auto rule = [](int priority, const char* chip, bool h, bool v, int minCount) {
        Combinations c;
        c.priority = priority;
        c.chip = chip;
        c.horizontal = h;
        c.vertical = v;
        c.minCount = minCount;
        return c;
    };
    r.combinations = {rule(1, "SimpleBomb", true, true, 5), rule(2, "CrossBomb", true, false, 4),
                      rule(3, "CrossBomb", false, true, 4)};
    r.chipInfos = {{"SimpleChip", "SimpleChip", true},
                   {"SimpleBomb", "SimpleBomb", true},
                   {"CrossBomb", "CrossBomb", true}};
    return r;
}

// The managers and a 12 by 12 board whose colours come from `colour(x, y)`.
class Board {
  public:
    explicit Board(bool gameContent) {
        engine::Time::Reset();
        engine::Random::Seed(1);
        Slot::all.Clear();
        Chip::busyList.clear();
        Chip::gravityBlockers.clear();
        scene_.CreateObject("ProjectParameters")->AddComponent<ProjectParameters>();
        content_ = scene_.CreateObject("ContentAssistant")->AddComponent<ContentAssistant>();
        if (gameContent) {
            RegisterTemplates(*content_);
        } else {
            RegisterBoardTemplates(*content_);
            const char* kinds[] = {"SimpleChip", "SimpleBomb", "CrossBomb"};
            for (const char* kind : kinds)
                for (int id = 0; id < 6; ++id) {
                    std::string key = kind + Chip::chipTypes[static_cast<std::size_t>(id)];
                    engine::GameObject* t = scene_.CreateTemplate(key);
                    t->AddComponent<Chip>()->id = id;
                    t->AddComponent<QuietKind>()->type = kind;
                    content_->cItems.push_back({t, "Bench"});
                }
        }
        content_->Initialize();
        session_ = scene_.CreateObject("SessionAssistant")
                       ->AddComponent<SessionAssistant>(ShippedLikeRules());
        field_ = scene_.CreateObject("FieldAssistant")->AddComponent<FieldAssistant>();
        level_ = std::make_shared<LevelProfile>();
        level_->width = kSize;
        level_->height = kSize;
        LevelProfile::main = level_;
        field_->field.width = kSize;
        field_->field.height = kSize;
    }
    ~Board() {
        Slot::all.Clear();
        LevelProfile::main.reset();
    }

    template <class Colour>
    void Fill(Colour colour) {
        if (Slot::folder) scene_.Destroy(Slot::folder.get());
        scene_.Update(0);
        SessionAssistant::Reset();
        session_->isPlaying = true;
        engine::GameObject* folder = scene_.CreateObject("Slots");
        Slot::folder = folder;
        Slot::all.Clear();
        const float offset = 0.7f;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                engine::Vector3 at((static_cast<float>(x) - 5.5f) * offset,
                                   (static_cast<float>(y) - 5.5f) * offset, 0);
                engine::GameObject* o = content_->GetItem("SlotEmpty", at);
                o->SetParent(folder, true);
                Slot* slot = o->GetComponent<Slot>();
                slot->coord = int2(x, y);
                Slot::all.Add(slot->coord, slot);
                std::string key =
                    "SimpleChip" + Chip::chipTypes[static_cast<std::size_t>(colour(x, y))];
                engine::GameObject* c = content_->GetItem(key, at);
                slot->setChip(c->GetComponent<Chip>());
            }
        Slot::Initialize();
    }

    SessionAssistant& session() { return *session_; }

  private:
    engine::Scene scene_;
    ContentAssistant* content_ = nullptr;
    SessionAssistant* session_ = nullptr;
    FieldAssistant* field_ = nullptr;
    std::shared_ptr<LevelProfile> level_;
};

// No three in a line and no square anywhere: the usual state between moves.
int Quiet(int x, int y) {
    return (x + 2 * y) % 6;
}
// Every row one colour and its neighbours others: twelve lines of twelve.
int Rows(int /*x*/, int y) {
    return y % 6;
}
// Runs of three along each row, shifted row by row: 48 separate threes.
int Threes(int x, int y) {
    return (x / 3 + y) % 6;
}

void BM_FindSolutionsQuietBoard(benchmark::State& state) {
    Board board(state.range(0) != 0);
    board.Fill(Quiet);
    for (auto _ : state) benchmark::DoNotOptimize(board.session().FindSolutions());
}
BENCHMARK(BM_FindSolutionsQuietBoard)
    ->ArgName("game")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_FindSolutionsTwelveLinesOfTwelve(benchmark::State& state) {
    Board board(state.range(0) != 0);
    board.Fill(Rows);
    std::size_t found = 0;
    for (auto _ : state) {
        auto s = board.session().FindSolutions();
        found = s.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["solutions"] = static_cast<double>(found);
}
BENCHMARK(BM_FindSolutionsTwelveLinesOfTwelve)
    ->ArgName("game")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

template <int (*Colour)(int, int)>
void BM_MatchSolutions(benchmark::State& state) {
    Board board(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        board.Fill(Colour);
        std::vector<Solution> solutions = board.session().FindSolutions();
        state.ResumeTiming();
        board.session().MatchSolutions(solutions);
    }
}
BENCHMARK(BM_MatchSolutions<Rows>)
    ->Name("BM_MatchSolutionsTwelveLinesOfTwelve")
    ->ArgName("game")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchSolutions<Threes>)
    ->Name("BM_MatchSolutionsFortyEightThrees")
    ->ArgName("game")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
