/*
 * Drives AudioAssistant in a bare scene and checks the outcome through two process-wide records,
 * the stored preferences and the AudioSource play history. Tests prepare the preferences, call
 * Make, then alternate requests (Shot, PlayMusic, MuteButton, slider or button events) with
 * Frames, which advances the clock that the sound window and the music fades run on. One-shot
 * effects are judged by counting history entries, music by the clip, volume and playing state of
 * its source. The last test needs no scene and checks the shipped sound list against expected
 * names.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/AudioAssistant.h"
#include "content/AudioEvent.h"
#include "content/ButtonSound.h"
#include "content/MuteIcon.h"
#include "content/ProjectParameters.h"
#include "content/SliderValueFromMemory.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManifest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

using engine::AudioSource;
using engine::Prefs;

namespace {

// Time, Prefs and the play history are shared by the whole process, so a test starts by wiping
// what an earlier one left behind.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        Prefs::Shared().Close();
        Prefs::Shared().DeleteAll();
        AudioSource::ClearHistory();
        scene = std::make_unique<engine::Scene>();
        // Added before Make runs, as the music volume is scaled by music_volume_max from this
        // component, 0.4 here.
        scene->CreateObject("ProjectParameters")->AddComponent<ProjectParameters>();
        manifest.tracks = {{"Map", "music_map.wav"}, {"Field", "music_field.wav"}};
        // The three crush clips share a prefix so that OneShots can count them whichever variant
        // is picked, and Silent has a name but no files to choose from.
        manifest.sounds = {{"ChipCrush", {"crush_1.wav", "crush_2.wav", "crush_3.wav"}},
                           {"UIButton", {"button.wav"}},
                           {"Silent", {}}};
    }
    void TearDown() override {
        scene.reset();
        Prefs::Shared().Close();
        Prefs::Shared().DeleteAll();
    }
    // Tests set preferences before this call, because the assistant reads its volumes and mute
    // flag when created. The pointer is good until TearDown drops the scene.
    AudioAssistant* Make() { return AudioAssistant::Create(*scene, manifest); }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) scene->Update(dt);
    }
    // One-shots started since the history was last cleared, by clip prefix.
    static int OneShots(const std::string& prefix) {
        int n = 0;
        // rfind with position 0 matches just at the start of the clip name, and the oneShot flag
        // keeps music starts out of the count.
        for (const auto& p : AudioSource::history())
            if (p.oneShot && p.clip.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::unique_ptr<engine::Scene> scene;
    engine::SoundManifest manifest;
};

TEST_F(AudioTest, FirstRunStoresTheDefaultVolumesAndAppliesThem) {
    ASSERT_FALSE(Prefs::Shared().HasKey("Music Volume"));
    AudioAssistant* a = Make();
    EXPECT_EQ(AudioAssistant::main, a);
    EXPECT_TRUE(Prefs::Shared().HasKey("Music Volume"));
    EXPECT_TRUE(Prefs::Shared().HasKey("SFX Volume"));
    // The fallback -1 could not pass for a stored volume, so a missing key would show up as a
    // failure.
    EXPECT_FLOAT_EQ(Prefs::Shared().GetFloat("Music Volume", -1), 0.5f);
    EXPECT_FLOAT_EQ(Prefs::Shared().GetFloat("SFX Volume", -1), 1.0f);
    EXPECT_FLOAT_EQ(a->music->volume(), 0.2f);  // 0.5 x music_volume_max 0.4
    EXPECT_FLOAT_EQ(a->sfx->volume(), 1.0f);
    EXPECT_NE(a->music.get(), a->sfx.get());
    EXPECT_FALSE(a->mute);
}

TEST_F(AudioTest, StoredSettingsAreReadBack) {
    Prefs::Shared().SetFloat("Music Volume", 0.25f);
    Prefs::Shared().SetFloat("SFX Volume", 0.5f);
    Prefs::Shared().SetInt("Mute", 1);
    AudioAssistant* a = Make();
    EXPECT_FLOAT_EQ(a->music->volume(), 0.1f);
    EXPECT_FLOAT_EQ(a->sfx->volume(), 0.5f);
    EXPECT_TRUE(a->mute);
}

TEST_F(AudioTest, TwentyShotsInOneFramePlayOneClipAndTheNameSoundsAgainLater) {
    Make();
    Frames(1, 0.01f);
    for (int i = 0; i < 20; ++i) AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(OneShots("crush_"), 1);
    EXPECT_FLOAT_EQ(AudioSource::history().back().volume, 1.0f);

    Frames(3, 0.01f);  // 0.03 s: still inside the window
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(OneShots("crush_"), 1);
    AudioAssistant::Shot("UIButton");  // other names are not held back
    EXPECT_EQ(OneShots("button"), 1);

    Frames(3, 0.01f);  // 0.06 s after the first
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(OneShots("crush_"), 2);
}

TEST_F(AudioTest, TheWindowIsRealTimeAndIgnoresTheTimeScale) {
    Make();
    // A scale of 0 freezes scaled time, as in a pause, so the second crush at 6 x 0.01 = 0.06 s
    // can sound only if the window counts unscaled seconds.
    engine::Time::setTimeScale(0);
    Frames(1, 0.01f);
    AudioAssistant::Shot("ChipCrush");
    Frames(6, 0.01f);
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(OneShots("crush_"), 2);
}

TEST_F(AudioTest, UnknownOrEmptySoundsPlayNothingAndNoAssistantIsSafe) {
    AudioAssistant::Shot("ChipCrush");  // no assistant yet
    EXPECT_TRUE(AudioSource::history().empty());
    Make();
    AudioAssistant::Shot("NoSuchSound");
    AudioAssistant::Shot("Silent");
    EXPECT_TRUE(AudioSource::history().empty());
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
}

TEST_F(AudioTest, PickingAVariantLeavesTheRulesStreamAlone) {
    Make();
    // Seeding twice with 7 makes the rules stream repeat. The value drawn first must come again
    // after five crushes, which shows that choosing between the three crush clips does not draw
    // from that stream.
    engine::Random::Seed(7);
    std::uint32_t expected = engine::Random::Rules().Next();
    engine::Random::Seed(7);
    for (int i = 0; i < 5; ++i) {
        AudioAssistant::Shot("ChipCrush");
        Frames(7, 0.01f);
    }
    EXPECT_EQ(OneShots("crush_"), 5);
    EXPECT_EQ(engine::Random::Rules().Next(), expected);
}

TEST_F(AudioTest, SoundsStillClearAfterTheAudioObjectWasSwitchedOffAndOn) {
    AudioAssistant* a = Make();
    Frames(1, 0.01f);
    AudioAssistant::Shot("ChipCrush");
    // The object goes off and on while ChipCrush is still held back. If the release depended on
    // work that ends when the object is disabled, the name would stay blocked and the second crush
    // would be silent.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    Frames(6, 0.01f);
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(OneShots("crush_"), 2);
}

TEST_F(AudioTest, CrossFadeFadesOutFromThreeTenthsAndInUpToFull) {
    AudioAssistant* a = Make();
    const float F = 0.2f;
    a->PlayMusic("Map");
    // Nothing played before: no fade-out, the track starts at once from 0.
    EXPECT_EQ(a->music->clip, "music_map.wav");
    EXPECT_TRUE(a->music->isPlaying());
    EXPECT_FLOAT_EQ(a->music->volume(), 0.0f);
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(a->music->volume(), F);
    EXPECT_EQ(a->currentTrack, "Map");

    a->PlayMusic("Field");
    EXPECT_NEAR(a->music->volume(), 0.3f * F, 1e-6);  // t x F, not t / 0.3
    std::vector<float> out;
    while (a->music->clip == "music_map.wav") {
        Frames(1, 0.05f);
        out.push_back(a->music->volume());
        // Ends the loop with a failure if the clip has not changed after 20 frames of 0.05 s, one
        // second in all.
        ASSERT_LT(out.size(), 20u);
    }
    // The last sample is left out: it was taken in the frame that had already switched to the new
    // clip, where the fade-out no longer holds.
    for (std::size_t i = 1; i + 1 < out.size(); ++i) EXPECT_LT(out[i], out[i - 1]);
    EXPECT_TRUE(a->music->isPlaying());
    Frames(10, 0.05f);
    EXPECT_EQ(a->music->clip, "music_field.wav");
    EXPECT_FLOAT_EQ(a->music->volume(), F);

    // The track actually restarted with the new clip.
    int starts = 0;
    for (const auto& p : AudioSource::history())
        if (!p.oneShot && p.clip == "music_field.wav") ++starts;
    EXPECT_EQ(starts, 1);
}

TEST_F(AudioTest, AnUnknownTrackFadesTheMusicOutAndStopsIt) {
    AudioAssistant* a = Make();
    a->PlayMusic("Map");
    Frames(10, 0.05f);
    a->PlayMusic("Nowhere");
    EXPECT_EQ(a->currentTrack, "Nowhere");
    Frames(10, 0.05f);
    EXPECT_FALSE(a->music->isPlaying());
    EXPECT_TRUE(a->music->clip.empty());
}

// Muting changes the flag and the preference at once, but the sound follows over the fade: still
// playing after 3 x 0.05 = 0.15 s, stopped by 0.40 s. currentTrack is kept, so unmuting knows what
// to resume.
TEST_F(AudioTest, MutingFadesTheTrackOutAndUnmutingResumesIt) {
    AudioAssistant* a = Make();
    a->PlayMusic("Field");
    Frames(10, 0.05f);

    a->MuteButton();
    EXPECT_TRUE(a->mute);
    EXPECT_EQ(Prefs::Shared().GetInt("Mute"), 1);
    EXPECT_TRUE(a->music->isPlaying()) << "fades before it stops";
    Frames(3, 0.05f);
    EXPECT_TRUE(a->music->isPlaying());
    Frames(5, 0.05f);
    EXPECT_FALSE(a->music->isPlaying());
    EXPECT_EQ(a->currentTrack, "Field");

    // Muted: a page asking for another track changes only the wish.
    a->PlayMusic("Map");
    Frames(10, 0.05f);
    EXPECT_FALSE(a->music->isPlaying());
    EXPECT_EQ(a->currentTrack, "Map");

    // Effects are not muted.
    AudioAssistant::Shot("UIButton");
    EXPECT_EQ(OneShots("button"), 1);

    a->MuteButton();
    EXPECT_FALSE(a->mute);
    EXPECT_EQ(Prefs::Shared().GetInt("Mute", -1), 0);
    // The stopped source still holds the wished-for clip, so the track starts
    // after the (silent) fade-out and then fades in.
    Frames(8, 0.05f);
    EXPECT_TRUE(a->music->isPlaying());
    EXPECT_EQ(a->music->clip, "music_map.wav");
    EXPECT_LT(a->music->volume(), 0.2f);
    // The first 0.40 s covered the fade-out and part of the fade-in; this second 0.40 s brings the
    // volume up to 0.5 x 0.4 = 0.2.
    Frames(8, 0.05f);
    EXPECT_FLOAT_EQ(a->music->volume(), 0.2f);
}

TEST_F(AudioTest, VolumeChangesAreStoredAndApplied) {
    AudioAssistant* a = Make();
    a->ChangeMusicVolume(0.75f);
    a->ChangeSFXVolume(0.25f);
    EXPECT_FLOAT_EQ(a->music->volume(), 0.3f);
    EXPECT_FLOAT_EQ(a->sfx->volume(), 0.25f);
    EXPECT_FLOAT_EQ(Prefs::Shared().GetFloat("Music Volume"), 0.75f);
    EXPECT_FLOAT_EQ(Prefs::Shared().GetFloat("SFX Volume"), 0.25f);
    AudioAssistant::Shot("UIButton");
    EXPECT_FLOAT_EQ(AudioSource::history().back().volume, 0.25f);
}

TEST_F(AudioTest, ButtonsAndSlidersReachTheAssistantByName) {
    AudioAssistant* a = Make();
    Prefs::Shared().SetFloat("SFX Volume", 0.6f);

    engine::GameObject* s = scene->CreateObject("SfxSlider");
    // Built while inactive so that key and listener are in place before activation, which is when
    // the slider takes its value from the preference.
    s->SetActive(false);
    auto* slider = s->AddComponent<engine::Slider>();
    slider->AddPersistentListener("AudioAssistant", "ChangeSFXVolume");
    s->AddComponent<SliderValueFromMemory>()->key = "SFX Volume";
    s->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);

    slider->setValue(0.4f);
    EXPECT_FLOAT_EQ(Prefs::Shared().GetFloat("SFX Volume"), 0.4f);
    EXPECT_FLOAT_EQ(a->sfx->volume(), 0.4f);

    Prefs::Shared().SetFloat("SFX Volume", 0.9f);
    s->SetActive(false);
    s->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 0.9f);

    engine::GameObject* m = scene->CreateObject("Mute");
    auto* image = m->AddComponent<engine::Image>();
    auto* button = m->AddComponent<engine::Button>();
    auto* icon = m->AddComponent<MuteIcon>();
    icon->on = "icon_sound_on";
    icon->off = "icon_sound_off";
    m->AddComponent<ButtonSound>();
    // MuteButton is registered before UpdateIcon, so that the icon is updated after the mute flag
    // has flipped.
    button->AddPersistentListener("AudioAssistant", "MuteButton");
    button->AddPersistentListener(m, "UpdateIcon");

    button->Click();
    EXPECT_TRUE(a->mute);
    EXPECT_EQ(image->sprite.name(), "icon_sound_off");
    EXPECT_EQ(OneShots("button"), 1);
    // 0.07 s lets the UIButton window pass, or the second click would be silent and the count
    // would stay at 1.
    Frames(7, 0.01f);
    button->Click();
    EXPECT_FALSE(a->mute);
    EXPECT_EQ(image->sprite.name(), "icon_sound_on");
    EXPECT_EQ(OneShots("button"), 2);
}

TEST_F(AudioTest, AClipEventPlaysASoundByName) {
    Make();
    engine::GameObject* o = scene->CreateObject("Chip");
    o->AddComponent<AudioEvent>();
    // The literal is wrapped in std::string because std::any keeps the exact type, and a bare
    // literal would arrive as a const char*.
    EXPECT_TRUE(o->SendMessage("SoundShot", std::any(std::string("ChipCrush"))));
    EXPECT_EQ(OneShots("crush_"), 1);
}

TEST_F(AudioTest, MuteIsWrittenToDiskAtOnce) {
    // The process id keeps parallel runs in separate folders. The file is opened before Make so
    // that the mute flag has a place on disk to go to.
    auto dir =
        std::filesystem::temp_directory_path() / ("match3-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "prefs.sqlite").string();
    ASSERT_TRUE(Prefs::Shared().Open(file));
    AudioAssistant* a = Make();
    a->MuteButton();
    Prefs::Shared().Close();  // no Save of our own
    ASSERT_TRUE(Prefs::Shared().Open(file));
    EXPECT_EQ(Prefs::Shared().GetInt("Mute"), 1);
    Prefs::Shared().Close();
    std::filesystem::remove_all(dir);
}

TEST(AudioManifest, TheShippedManifestNamesEverySoundTheGamePlays) {
    engine::SoundManifest m;
    ASSERT_TRUE(m.Load(std::string(MATCH3_SOURCE_DIR) + "/assets/sounds/sounds.json"));
    for (const char* name :
         {"ChipHit", "ChipCrush", "BombCrush", "CrossBombCrush", "CreateBomb", "CreateCrossBomb",
          "BlockHit", "BlockCrush", "SwapSuccess", "SwapFailed", "Shuffle", "TargetIsReached",
          "YouWin", "YouLose", "UIButton"}) {
        // An entry with an empty file list does not count, since such a name would play nothing.
        bool found = false;
        for (const auto& s : m.sounds)
            if (s.name == name && !s.files.empty()) found = true;
        EXPECT_TRUE(found) << name;
    }
    for (const char* track : {"Map", "Field"}) {
        bool found = false;
        for (const auto& t : m.tracks) found = found || t.name == track;
        EXPECT_TRUE(found) << track;
    }
}

}  // namespace
