// Without a sound device, without the font, or with a broken picture the game
// says so once and goes on; a headless run writes its screenshot.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PlatformFixture.h"
#include "engine/Scene.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/AudioDevice.h"
#include "platform/Platform.h"

using namespace engine;

namespace {

// Puts an environment variable back as it was.
class EnvGuard {
  public:
    // Only the pointer to the name is kept, so the name must outlive the guard; a string literal
    // does. The old value is copied into a string, because the text getenv points to may change
    // once setenv is called.
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) had_ = true, old_ = old;
        setenv(name, value, 1);
    }
    // had_ separates a variable that was set to an empty text from one that was not set: the first
    // is written back, the second removed.
    ~EnvGuard() { had_ ? (void)setenv(name_, old_.c_str(), 1) : (void)unsetenv(name_); }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(AudioRobustness, NoDeviceIsReportedOnceAndSourcesStillWork) {
    platform_test::LogRecorder log;
    EnvGuard driver("SDL_AUDIODRIVER", "no_such_driver");
    {
        // Two devices fail to open, yet the log may hold one line for both. Neither may leave
        // itself behind as the current output.
        platform::AudioDevice a, b;
        EXPECT_FALSE(a.Open("assets/sounds"));
        EXPECT_FALSE(b.Open("assets/sounds"));
        EXPECT_EQ(AudioOutput::current(), nullptr);
    }
    EXPECT_EQ(log.Count("No audio device"), 1);
    Scene scene;
    auto* music = scene.CreateObject("music")->AddComponent<AudioSource>();
    music->clip = "music_map.wav";
    music->loop = true;
    music->Play();
    music->setVolume(0.2f);
    music->PlayOneShot("chip_hit_1.wav", 0.5f);
    // With no output the source still keeps its own state: the looping music counts as playing,
    // and the one-shot after it does not end it.
    EXPECT_TRUE(music->isPlaying());
    // The history is reached through the class and not through this source, so the test asks for
    // at least two entries and looks at the newest. The check also keeps back() from being called
    // on an empty list.
    ASSERT_GE(AudioSource::history().size(), 2u);
    EXPECT_EQ(AudioSource::history().back().clip, "chip_hit_1.wav");
    EXPECT_TRUE(AudioSource::history().back().oneShot);
}

TEST(AudioRobustness, WithTheDummyDeviceClipsPlayAndLoopUntilStopped) {
    platform_test::LogRecorder log;
    platform::AudioDevice device;
    ASSERT_TRUE(device.Open(std::string(MATCH3_SOURCE_DIR) + "/assets/sounds")) << SDL_GetError();
    Scene scene;
    auto* music = scene.CreateObject("music")->AddComponent<AudioSource>();
    music->clip = "music_map.wav";
    music->loop = true;
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(device.ClipLength("music_map.wav"), 1.0f);
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    // Here a device is open, so a clip that cannot be found leaves the source not playing, unlike
    // the run without a device. The second Play must not log the name again.
    music->clip = "missing.wav";
    music->Play();
    music->Play();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(log.Count("missing.wav"), 1);
}

TEST(AudioRobustness, ATruncatedSoundFileIsReportedOnceAndPlaysWhatIsThere) {
    platform_test::LogRecorder log;
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    auto dir =
        std::filesystem::temp_directory_path() / ("match3-cut-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string source = std::string(MATCH3_SOURCE_DIR) + "/assets/sounds/chip_hit_1.wav";
    std::filesystem::copy_file(source, dir / "whole.wav",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(source, dir / "cut.wav",
                               std::filesystem::copy_options::overwrite_existing);
    // Half the file is cut away while the header still promises the full length of sound data.
    std::filesystem::resize_file(dir / "cut.wav", std::filesystem::file_size(source) / 2);
    {
        // The block ends before the folder is removed, so the device is gone by then. The scene is
        // declared after the device and so is destroyed before it.
        platform::AudioDevice device;
        ASSERT_TRUE(device.Open(dir.string())) << SDL_GetError();
        Scene scene;
        auto* sfx = scene.CreateObject("sfx")->AddComponent<AudioSource>();
        for (const char* clip : {"whole.wav", "cut.wav", "cut.wav"}) sfx->PlayOneShot(clip, 1);
    }
    // The whole file is played too, as a control. One report in all, and that one for cut.wav,
    // means the whole file raised none and the second play of the cut one was silent in the log.
    EXPECT_EQ(log.Count("is truncated"), 1);
    EXPECT_EQ(log.Count("cut.wav is truncated"), 1);
    std::filesystem::remove_all(dir);
}

// Gives a run its own art folder and afterwards resets Screen, which is shared by the whole
// program and would carry this run's size into the next test.
class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override { dir = platform_test::MakeArtFolder("match3-run"); }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Screen::Reset();
    }
    std::filesystem::path dir;
};

TEST_F(HeadlessRun, AMissingFontIsReportedOnceAndTextIsSkipped) {
    platform_test::LogRecorder log;
    platform::PlatformOptions o;
    o.headless = true;
    // The frame limit ends Run without any input, and the frame count checked below must equal it.
    o.frames = 3;
    o.width = 120;
    o.height = 160;
    o.fontPath = "/no/such/font.ttf";
    o.assetsDir = dir.string();
    o.screenshot = (dir / "shot.png").string();
    platform::Platform shell(o);
    ASSERT_TRUE(shell.Start());
    Scene scene;
    GameObject* c = scene.CreateObject("Camera");
    c->transform().localPosition = {0, 0, -10};
    c->AddComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
    scene.CreateObject("label")->AddComponent<TextMesh>()->text = "12";
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* t = scene.CreateObject("Score", canvas);
    t->AddComponent<RectTransform>()->sizeDelta = {100, 40};
    t->AddComponent<Text>()->text = "Score";
    GameObject* broken = scene.CreateObject("broken");
    broken->AddComponent<SpriteRenderer>()->sprite = "broken";
    EXPECT_EQ(shell.Run(scene), 0);
    EXPECT_EQ(shell.frameCount(), 3);
    // Two texts want the font in three frames, six chances to complain, but one line is allowed.
    // The broken picture is likewise drawn in every frame and named once.
    EXPECT_EQ(log.Count("font.ttf"), 1);
    EXPECT_EQ(log.Count("\"broken\""), 1);
    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    // Stops here if no picture was written, since the lines below read through the pointer.
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 120);
    EXPECT_EQ(png->h, 160);
    SDL_FreeSurface(png);
}

TEST(ArtLibrary, BigPicturesDrawnInBandsMatchTheWholePicture) {
    platform_test::LogRecorder quiet;
    const std::string folder = std::string(MATCH3_SOURCE_DIR) + "/assets/art";
    platform::ArtLibrary art;
    ASSERT_TRUE(art.Load(folder + "/art.json", 1));
    const platform::SpritePixels& banded = art.Get("map_1");
    ASSERT_FALSE(banded.missing);
    // The same drawing is made in one piece, at exactly the size the library chose, so the two can
    // be compared byte by byte. The loader leaves the stream open, hence the close after it.
    SDL_RWops* rw = SDL_RWFromFile((folder + "/map_1.svg").c_str(), "rb");
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, banded.surface->w, banded.surface->h);
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr);
    // Brings the picture to four bytes a pixel in red, green, blue, alpha order, the layout the
    // loop below assumes for both surfaces.
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // A seam would show as a row unlike the whole picture's; single pixels on
    // the edge of a band may differ a little in their antialiasing.
    double worstRow = 0, total = 0;
    // Each surface is stepped through with its own pitch, because rows may be padded to different
    // lengths.
    auto* a = static_cast<Uint8*>(banded.surface->pixels);
    auto* b = static_cast<Uint8*>(whole->pixels);
    for (int y = 0; y < whole->h; ++y) {
        long row = 0;
        for (int x = 0; x < whole->w * 4; ++x)
            row +=
                std::labs(long(a[y * banded.surface->pitch + x]) - long(b[y * whole->pitch + x]));
        // The mean difference per byte of this row: at a width of 100 there are 400 bytes, so a
        // sum of 800 gives 2.0 and fails.
        worstRow = std::max(worstRow, static_cast<double>(row) / (whole->w * 4.0));
        total += static_cast<double>(row);
    }
    // Both limits are needed. In a picture of 1000 rows a single row off by 100 adds only 0.1 to
    // the overall mean and would pass here, but it fails the row limit.
    EXPECT_LT(total / (whole->w * whole->h * 4.0), 0.2);
    EXPECT_LT(worstRow, 2.0);
    SDL_FreeSurface(whole);
}

}  // namespace
