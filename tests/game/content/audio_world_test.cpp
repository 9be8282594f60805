/*
 * Plays sound requests on a live TestWorld board with the shipped sound list, so clip prefixes
 * such as chip_crush_ come from that list. SetUp empties the shared preferences and play history
 * before it creates the assistant. A test then calls Shot or acts on the board, steps the world,
 * and counts the started clips by prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/AudioAssistant.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManifest.h"
#include "game/TestWorld.h"

namespace {

// The game's sound list on a live board.
class AudioWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Shared().Close();
        engine::Prefs::Shared().DeleteAll();
        engine::AudioSource::ClearHistory();
        engine::SoundManifest manifest;
        ASSERT_TRUE(manifest.Load(TestWorld::AssetPath("sounds/sounds.json")));
        audio = AudioAssistant::Create(w.scene, manifest);
    }
    void TearDown() override { engine::Prefs::Shared().DeleteAll(); }
    static int Clips(const std::string& prefix) {
        int n = 0;
        for (const auto& p : engine::AudioSource::history())
            if (p.oneShot && p.clip.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    TestWorld w;
    AudioAssistant* audio = nullptr;
};

TEST_F(AudioWorld, FirstRunStoresTheDefaultVolumes) {
    EXPECT_FLOAT_EQ(engine::Prefs::Shared().GetFloat("Music Volume", -1), 0.5f);
    EXPECT_FLOAT_EQ(engine::Prefs::Shared().GetFloat("SFX Volume", -1), 1.0f);
    EXPECT_FLOAT_EQ(audio->music->volume(), 0.5f * w.parameters->music_volume_max);
}

TEST_F(AudioWorld, TwentyCrushesInOneFramePlayOneClip) {
    w.Step();
    for (int i = 0; i < 20; ++i) AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(Clips("chip_crush_"), 1);
    // 0.07 s outlasts the period in which a repeated name is dropped, so the next crush adds a
    // second clip.
    w.StepSeconds(0.07f);
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(Clips("chip_crush_"), 2);
}

TEST_F(AudioWorld, AnAreaBombCrushingItsNeighboursSoundsOnce) {
    w.Board({"RGB",  //
             "G*R",  //
             "BRG"});
    w.Play();
    w.Step();
    w.session->eventCount += 1;  // the bomb is no longer in its birth event
    w.ChipAt(1, 1)->DestroyChip();
    // Within this second the bomb and its eight neighbours go. The crushes share one name and
    // merge into a single clip, while the bomb has its own name and sounds besides.
    w.StepSeconds(1.0f);
    EXPECT_EQ(w.Picture(), (std::vector<std::string>{"---", "---", "---"}));
    EXPECT_EQ(Clips("chip_crush_"), 1) << "eight chips crushed in one frame";
    EXPECT_EQ(Clips("bomb_crush_"), 1);
}

}  // namespace
