// The board rules that --check watches: a real level played a little, then
// broken on purpose, must be caught with a message that says what broke.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/SlotSettings.h"
#include "chips/Chip.h"
#include "engine/Scene.h"
#include "sim/GameRun.h"
#include "sim/Invariants.h"
#include "support/FreshGame.h"

namespace {

struct Damage {
    const char* name;
    std::function<void(Slot* a, Slot* b)> apply;
    const char* expected;
};

class InvariantsTest : public ::testing::TestWithParam<Damage> {};

// Level 1 with the bot, stopped at rest after some seconds of play.
std::unique_ptr<sim::PreparedGame> Level1() {
    sim::GameSetup setup;
    setup.assetsDir = std::string(MATCH3_SOURCE_DIR) + "/assets";
    setup.level = 1;
    auto game = std::make_unique<sim::PreparedGame>(setup);
    int frames = 0;
    game->Play(7, [&] {
        return ++frames >= 400 && Chip::busyList.empty() && Chip::gravityBlockers.empty();
    });
    return game;
}

TEST_P(InvariantsTest, ABrokenBoardIsNamed) {
    // Level 1 as shipped, whatever an earlier test in this program left registered.
    support::FreshGame fresh(
        "match3-invariants-" + std::to_string(::getpid()) + "-" + GetParam().name, 7);
    auto game = Level1();
    ASSERT_TRUE(game->ok());
    sim::InvariantChecker checker;
    ASSERT_EQ(checker.Check(game->scene(), 1.0f / 60), "");
    std::vector<Slot*> slots = Slot::AllLive();
    Slot* a = nullptr;
    Slot* b = nullptr;
    for (Slot* s : slots) {
        if (!s->chip()) continue;
        if (!a)
            a = s;
        else if (!b)
            b = s;
    }
    ASSERT_TRUE(a && b);
    Chip* ca = a->chip();
    Chip* cb = b->chip();
    GetParam().apply(a, b);
    std::string broken;
    for (int i = 0; i < 12 && broken.empty(); ++i) broken = checker.Check(game->scene(), 1.0f);
    EXPECT_NE(broken.find(GetParam().expected), std::string::npos) << broken;
    // Mend the board so that the scene comes down cleanly.
    a->_chip = ca;
    b->_chip = cb;
    ca->slot = a;
    cb->slot = b;
    ca->_busy = false;
    ca->_gravity = true;
    a->SetJelly(0);
    if (IBlock* moss = a->block.get()) {
        a->block = nullptr;
        moss->gameObject()->scene().Destroy(moss->gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, InvariantsTest,
    ::testing::Values(
        // The second cell's chip names the first: that is how a chip in two cells shows.
        Damage{"ChipInTwoCells", [](Slot* a, Slot* b) { b->_chip = a->_chip; }, "names cell"},
        Damage{"ChipNamesAnotherCell", [](Slot* a, Slot* b) { a->chip()->slot = b; }, "names cell"},
        Damage{"BusyChipNotListed", [](Slot* a, Slot*) { a->chip()->_busy = true; },
               "missing from the busy list"},
        Damage{"GravityListWrong", [](Slot* a, Slot*) { a->chip()->_gravity = false; },
               "missing from the gravity list"},
        Damage{"EmptyCellNeverFilled",
               [](Slot* a, Slot*) {
                   Chip* c = a->chip();
                   a->_chip = nullptr;
                   c->slot = nullptr;
               },
               "stayed empty through 10 s"},
        // Level 1 has no jelly: any that shows up has grown.
        Damage{"JellyGrows", [](Slot* a, Slot*) { a->SetJelly(1); }, "grew from 0 to 1 coats"},
        Damage{"JellyNotDrawn", [](Slot* a, Slot*) { a->jelly = 1; }, "is not drawn"},
        Damage{"ThreeCoats", [](Slot* a, Slot*) { a->jelly = 3; }, "has 3 coats of jelly"},
        Damage{"ChipUnderMoss",
               [](Slot* a, Slot*) { FieldAssistant::PlaceBlock(SlotSettings::kMoss, 0, a); },
               "holds a chip under moss"},
        // Level 1 has no moss: any that shows up grew from nothing.
        Damage{"MossFromNowhere",
               [](Slot* a, Slot*) {
                   Chip* c = a->chip();
                   a->_chip = nullptr;
                   c->slot = nullptr;
                   FieldAssistant::PlaceBlock(SlotSettings::kMoss, 0, a);
               },
               "beside no moss"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
