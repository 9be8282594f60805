// What the player sees and hears as chips clear in the shipped game: a burst in
// the chips' colour, the match sound climbing through a chain, a word of praise
// for a chain that keeps going, and a hint that hops instead of fading.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/Slot.h"
#include "chips/Chip.h"
#include "chips/Praise.h"
#include "chips/ScoreBubble.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"

namespace {

engine::Vector2 CellOnScreen(int2 cell) {
    return ShippedGame::BoardToScreen(Slot::GetSlot(cell)->transform().position());
}

// The variants of an effect played since the history was cleared: "chip_crush_3.wav" gives 3.
std::vector<int> Variants(const std::string& stem) {
    std::vector<int> out;
    for (const engine::PlayedSound& p : engine::AudioSource::history())
        if (p.oneShot && p.clip.rfind(stem + "_", 0) == 0)
            out.push_back(std::stoi(p.clip.substr(stem.size() + 1)));
    return out;
}

struct Round {
    int step;
    std::string word;  // on screen once the round is made
};

// Plays level 1 move after move until a chain reaches `longest` rounds.
struct ChainRun {
    ShippedGame g;
    std::shared_ptr<std::vector<int>> steps = std::make_shared<std::vector<int>>();
    std::vector<Round> rounds;

    explicit ChainRun(int longest) {
        if (!g.EnterLevel(1)) return;
        g.Seconds(1);
        SessionAssistant* s = SessionAssistant::main;
        s->movesCount = 200;  // room for as many moves as the chain takes
        SessionAssistant::onChain += [st = steps](std::int32_t step) { st->push_back(step); };
        engine::AudioSource::ClearHistory();
        for (int move = 0; move < 60 && Longest() < longest; ++move) {
            if (!g.RunUntil([&] { return s->isPlaying && Chip::busyList.empty(); }, 5)) return;
            g.Seconds(0.3f);
            std::vector<Move> moves = s->FindMoves();
            if (moves.empty()) return;
            g.Drag(CellOnScreen(moves.front().from), CellOnScreen(moves.front().to));
            std::size_t seen = 0;
            for (int f = 0; f < 240; ++f) {
                g.Frame();
                for (; seen < steps->size(); ++seen) {
                    Praise* p = Praise::showing.get();
                    rounds.push_back({(*steps)[seen], p && p->text ? p->text->text : ""});
                }
            }
        }
    }
    int Longest() const {
        return steps->empty() ? 0 : *std::max_element(steps->begin(), steps->end());
    }
};

TEST(FeedbackInTheGame, AChainEarnsGrowingPraiseAndTheMatchSoundClimbs) {
    ChainRun run(3);
    ASSERT_GE(run.Longest(), 3) << "no chain of three rounds in 60 moves";
    std::set<std::string> words;
    for (const Round& r : run.rounds) {
        if (r.step == 1) {
            EXPECT_EQ(r.word, "") << "a plain match is no chain";
        } else {
            EXPECT_EQ(r.word, Praise::WordFor(r.step)) << "round " << r.step;
            EXPECT_FALSE(r.word.empty());
            words.insert(r.word);
        }
    }
    EXPECT_GE(words.size(), 2u) << "a longer chain earns another word";
    EXPECT_FALSE(Variants("praise").empty()) << "praise comes with its chime";
    // The first round sounds the lowest crush; a later round a higher one, never past the chain.
    const std::vector<int> crush = Variants("chip_crush");
    ASSERT_FALSE(crush.empty());
    EXPECT_EQ(*std::min_element(crush.begin(), crush.end()), 1);
    EXPECT_GT(*std::max_element(crush.begin(), crush.end()), 1);
    EXPECT_LE(*std::max_element(crush.begin(), crush.end()), std::min(run.Longest(), 6));
}

TEST(FeedbackInTheGame, ClearedChipsBurstInTheirOwnColour) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    g.Seconds(1);
    SessionAssistant* s = SessionAssistant::main;
    std::vector<Move> moves = s->FindMoves();
    ASSERT_FALSE(moves.empty());
    ASSERT_TRUE(moves.front().solution);
    const int colour = moves.front().solution->id;
    g.Drag(CellOnScreen(moves.front().from), CellOnScreen(moves.front().to));
    int bursts = 0;
    for (int f = 0; f < 90 && bursts == 0; ++f) {
        g.Frame();
        for (engine::GameObject* o : Slot::folder->children()) {
            if (o->name.rfind("ClearBurst", 0) != 0) continue;
            auto* ps = o->GetComponent<engine::ParticleSystem>();
            if (!ps || ps->particleCount() == 0) continue;
            if (ps->startColor.r == ScoreBubble::colors[colour].r &&
                ps->startColor.g == ScoreBubble::colors[colour].g &&
                ps->startColor.b == ScoreBubble::colors[colour].b)
                ++bursts;
        }
    }
    EXPECT_GE(bursts, 3) << "each of the three matched chips bursts in colour " << colour;
}

TEST(FeedbackInTheGame, TheHintHopsAndStaysOpaque) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    SessionAssistant* s = SessionAssistant::main;
    ASSERT_TRUE(g.RunUntil([&] { return !s->hintChips.empty(); }, 10));
    float highest = 0;
    for (int f = 0; f < 90; ++f) {
        g.Frame();
        for (const engine::Ref<Chip>& c : s->hintChips) {
            engine::GameObject* body = c ? c->gameObject()->Find("Body") : nullptr;
            if (!body) continue;
            highest = std::max(highest, body->transform().localPosition.y);
            if (auto* sprite = body->GetComponent<engine::SpriteRenderer>()) {
                EXPECT_FLOAT_EQ(sprite->color.a, 1) << "frame " << f;
            }
        }
    }
    EXPECT_GT(highest, 0.05f) << "the hinted chips never left their cells' centres";
}

}  // namespace
