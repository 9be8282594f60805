/*
 * Pins down how a Block counts hits and how it leaves the board. An unforced hit counts once per
 * session event and not in the event the block was made in, so most tests raise EventCounter after
 * Board; a forced hit skips that check. The hit that takes the level below 0 frees the cell at
 * once, while the object lives on until its closing clip ends.
 */
#include <gtest/gtest.h>

#include "board/Block.h"
#include "game/TestWorld.h"

namespace {

// Null both for a cell without an obstacle and for one of another kind. The cell itself must
// exist, as the slot is not checked.
Block* BlockAt(TestWorld& w, int x, int y) {
    IBlock* b = w.SlotAt(x, y)->block.get();
    return b ? dynamic_cast<Block*>(b) : nullptr;
}

std::string Shown(Block* b) {
    return b->sr ? b->sr->sprite.name() : "";
}

TEST(Blocks, TakeOneUnforcedHitPerEventAndEveryForcedHit) {
    TestWorld w;
    w.Board({"2"});
    Block* b = BlockAt(w, 0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Shown(b), "block_2");
    // Without this new event the unforced hits below would be ignored, as the block was made in
    // the current one.
    w.session->EventCounter();

    b->BlockCrush(false);
    b->BlockCrush(false);  // the same match touching it again
    EXPECT_EQ(b->level, 1);
    EXPECT_EQ(Shown(b), "block_1");
    EXPECT_TRUE(b->anim->IsPlaying("BlockCrush"));

    b->BlockCrush(true);
    EXPECT_EQ(b->level, 0);
    b->BlockCrush(false);  // a forced hit also used up this event
    EXPECT_EQ(b->level, 0);
    EXPECT_EQ(Shown(b), "block_0");

    w.session->EventCounter();
    // Level 0 still stands; this hit takes it to -1, which empties the cell.
    b->BlockCrush(false);
    EXPECT_EQ(w.SlotAt(0, 0)->block.get(), nullptr);
}

TEST(Blocks, ABlockTakesItsLevelPlusOneHits) {
    for (int startLevel : {0, 1, 2}) {
        TestWorld w;
        w.Board({std::string(1, startLevel == 0 ? '#' : static_cast<char>('0' + startLevel))});
        int hits = 0;
        // The cap ends the loop if the obstacle never breaks, so the test fails instead of
        // hanging.
        while (w.SlotAt(0, 0)->block && hits < 10) {
            // Each hit needs its own event, or only the first would count.
            w.session->EventCounter();
            w.fieldAssistant->BlockCrush({0, 0}, false, false);
            ++hits;
        }
        EXPECT_EQ(hits, startLevel + 1) << "block_level " << startLevel;
    }
}

TEST(Blocks, ABlockIgnoresUnforcedHitsInTheEventItWasMadeIn) {
    TestWorld w;
    w.Board({"1"});
    Block* b = BlockAt(w, 0, 0);
    b->BlockCrush(false);
    EXPECT_EQ(b->level, 1);
    w.session->EventCounter();
    b->BlockCrush(false);
    EXPECT_EQ(b->level, 0);
}

TEST(Blocks, ADestroyedBlockScoresFreesItsCellAtOnceAndGoesWhenItsClipEnds) {
    TestWorld w;
    w.Board({"#"});
    Block* b = BlockAt(w, 0, 0);
    engine::GameObject* object = b->gameObject();
    w.session->EventCounter();
    b->BlockCrush(false);

    EXPECT_EQ(w.session->score, 10);
    EXPECT_EQ(w.SlotAt(0, 0)->block.get(), nullptr);
    EXPECT_TRUE(b->destroying);
    EXPECT_TRUE(b->anim->IsPlaying("BlockDestroy"));
    engine::GameObject* effect = w.scene.FindByName("BlockCrushEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), object->transform().position());
    // A Ref turns false once its object is destroyed, so it can be tested later where a raw
    // pointer could not.
    engine::Ref<engine::GameObject> effectRef = effect;

    // Used up: later hits, forced or not, change nothing.
    int stamp = b->eventCountBorn;
    // A new event makes the stamp check meaningful: a hit that was accepted would now leave a
    // different number.
    w.session->EventCounter();
    b->BlockCrush(true);
    EXPECT_EQ(b->level, -1);
    EXPECT_EQ(b->eventCountBorn, stamp);
    EXPECT_EQ(w.session->score, 10);

    engine::Ref<engine::GameObject> ref = object;
    w.Step();
    EXPECT_TRUE(ref);  // still playing its end
    float length = b->anim->GetLength("BlockDestroy");
    // The extra 0.1 s, six frames, leaves room for the clip to end and the object to be removed.
    w.StepSeconds(length + 0.1f);
    EXPECT_FALSE(ref);
    w.StepSeconds(1);
    EXPECT_FALSE(effectRef);  // the shards have run out
}

TEST(Blocks, CellsUnderABlockAreLitAgainWhenItBreaksAndChipsFallStraightIn) {
    TestWorld w;
    // Bottom to top: an empty cell, the obstacle at y = 1, and a red chip on a generator at y = 2.
    // The obstacle shades its own cell and the one below.
    w.Board({"r", "#", "-"});
    EXPECT_TRUE(w.SlotAt(0, 0)->GetShadow());
    EXPECT_TRUE(w.SlotAt(0, 1)->GetShadow());
    w.Play();
    Chip* r = w.ChipAt(0, 2);
    w.Step(5);
    EXPECT_EQ(w.ChipAt(0, 2), r);

    // Forced, because no new event has been raised since the board was built.
    BlockAt(w, 0, 1)->BlockCrush(true);
    EXPECT_FALSE(w.SlotAt(0, 0)->GetShadow());
    EXPECT_FALSE(w.SlotAt(0, 1)->GetShadow());
    w.Step();
    // The cell is free while the obstacle still plays its end.
    EXPECT_EQ(w.ChipAt(0, 1), r);
    EXPECT_FALSE(w.SlotAt(0, 1)->gameObject()->GetComponentsInChildren<Block>().empty());
}

}  // namespace
