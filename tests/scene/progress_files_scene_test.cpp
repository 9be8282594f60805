// The pause page's "Save to a file" and "Load from a file" in the shipped game,
// through a stand-in for the browser's download, file picker and question box.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileExchange.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "map/ProfileAssistant.h"
#include "map/ProgressFile.h"
#include "scene/ShippedGame.h"

namespace {

// Drives the pause page's save and load buttons against an in-memory exchange: a text the game
// offers is kept for reading back, and a load receives a prepared text and a prepared yes or no. A
// test that exchanges files starts a game on stored progress, opens the pause page, taps one
// button, then compares the status line, the recorded questions and the store. The exchange must
// be installed before the game is built and must outlive it, so WithFiles is declared ahead of
// ShippedGame.
struct FakeFiles : engine::FileExchange {
    std::string offeredName, offered;
    std::string toChoose;
    bool answer = false;
    std::vector<std::string> questions;

    void Offer(const std::string& name, const std::string& text) override {
        offeredName = name;
        offered = text;
    }
    // The callback runs before Choose returns. A cancelled choice is not modelled: toChoose is
    // handed over even when it is empty.
    void Choose(std::function<void(const std::string&)> chosen) override { chosen(toChoose); }
    void Ask(const std::string& question, std::function<void(bool)> answered) override {
        // Recorded before the answer is given, so a declined question can be told from one that
        // was never asked.
        questions.push_back(question);
        answered(answer);
    }
};

// Installed for one game: the pause page is built knowing whether files can be exchanged.
struct WithFiles {
    FakeFiles files;
    WithFiles() { engine::FileExchange::Install(&files); }
    // Locals are destroyed in reverse order, so the game goes first, then the exchange is
    // withdrawn, and only then does the installed object die.
    ~WithFiles() { engine::FileExchange::Install(nullptr); }
};

// Scores are "level:best" pairs joined by semicolons, so "1:900;2:1200;3:700" with level 4 means
// three levels have a best score and the fourth is reached.
ShippedGame::Options Reached(int level, const std::string& scores) {
    ShippedGame::Options o;
    o.storedInts = {{"Profile_current_level", level}};
    o.storedTexts = {{"Profile_score", scores}};
    return o;
}

// A failed ASSERT here returns from this helper only; the calling test records the failure and
// goes on.
void OpenPause(ShippedGame& g) {
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 3));
}

// The line under the buttons, as one line (it is wrapped to fit).
std::string Status(ShippedGame& g) {
    engine::GameObject* t = g.Find("Pause/Window/ProgressFiles/Status/Text");
    // A text that no expectation uses, so a missing line fails the comparison instead of
    // dereferencing null.
    if (!t) return "(no status line)";
    std::string text = t->GetComponent<engine::Text>()->text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Spells the file out by hand, so loading is tested apart from saving. The scores go in unescaped
// and must hold no quote or backslash.
std::string Saved(int level, const std::string& scores) {
    return R"({"game": "match3", "progress": 1, "values": {"Profile_current_level": )" +
           std::to_string(level) + R"(, "Profile_score": ")" + scores +
           R"(", "Music Volume": 0.25}})";
}

}  // namespace

// No WithFiles here: without an exchange the whole block must be absent, not just its buttons.
TEST(ProgressFiles, ThePausePageOffersFilesOnlyWhereThePlatformExchangesThem) {
    ShippedGame g;
    OpenPause(g);
    EXPECT_EQ(g.Find("Pause/Window/ProgressFiles"), nullptr);
}

TEST(ProgressFiles, SavingOffersTheStoredValuesThatLoadingReadsBack) {
    WithFiles with;
    ShippedGame g(Reached(4, "1:900;2:1200;3:700"));
    OpenPause(g);
    // Each caption inside its button.
    for (const char* button : {"SaveButton", "LoadButton"}) {
        engine::GameObject* b = g.Find(std::string("Pause/Window/ProgressFiles/") + button);
        ASSERT_NE(b, nullptr);
        auto* caption = b->Find("Caption/Text")->GetComponent<engine::Text>();
        // The caption must leave more than 20 units of the button's width free.
        EXPECT_LT(caption->preferredSize().x,
                  b->GetComponent<engine::RectTransform>()->sizeDelta.x - 20)
            << button;
    }
    ASSERT_TRUE(g.TapElement("Pause/Window/ProgressFiles/SaveButton"));
    g.Frames(2);
    EXPECT_EQ(with.files.offeredName, "match3-progress.json");
    EXPECT_EQ(Status(g), "Saved as match3-progress.json.");
    progressfile::Reading back = progressfile::Read(with.files.offered);
    ASSERT_EQ(back.refusal, "");
    // Compares the whole store, not just the two values the test put there.
    EXPECT_EQ(back.values, engine::Prefs::Shared().values());
    EXPECT_EQ(std::get<std::int64_t>(back.values.at("Profile_current_level")), 4);
    // The same progress again: nothing is lowered, nothing is asked.
    EXPECT_EQ(progressfile::WhatItLowers(back, engine::Prefs::Shared()), "");
}

TEST(ProgressFiles, LoadingRefusesWhatIsNotOursAndAsksBeforeLoweringProgress) {
    struct Case {
        const char* what;
        std::string file;
        // Where no question is expected, this is the answer that would work against the expected
        // outcome: yes for the refused files, no for the file with more progress.
        bool answer;
        bool asked;
        int levelAfter;
        std::string status;
    };
    const std::string notOurs = "This file is not a saved game of match3, so nothing was loaded.";
    const std::vector<Case> cases = {
        {"not JSON", "level=9", true, false, 4, notOurs},
        {"another game's", R"({"game": "other", "progress": 1, "values": {}})", true, false, 4,
         notOurs},
        {"a value that is no number or text",
         R"({"game": "match3", "progress": 1, "values": {"Profile_current_level": [9]}})", true,
         false, 4, notOurs},
        {"a newer form", R"({"game": "match3", "progress": 2, "values": {}})", true, false, 4,
         "This file was saved by a newer version of match3, so nothing was loaded."},
        {"less progress, declined", Saved(2, "1:900;2:1200"), false, true, 4,
         "Nothing was loaded."},
        {"a lower best score, declined", Saved(4, "1:900;2:1000;3:700"), false, true, 4,
         "Nothing was loaded."},
        {"less progress, accepted", Saved(2, "1:900;2:1200"), true, true, 2,
         "Progress loaded from the file."},
        {"more progress", Saved(7, "1:900;2:1200;3:700;4:300"), false, false, 7,
         "Progress loaded from the file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new exchange for each case, so its questions list starts empty.
        WithFiles with;
        with.files.toChoose = c.file;
        with.files.answer = c.answer;
        ShippedGame g(Reached(4, "1:900;2:1200;3:700"));
        OpenPause(g);
        ASSERT_TRUE(g.TapElement("Pause/Window/ProgressFiles/LoadButton"));
        g.Frames(2);
        EXPECT_EQ(Status(g), c.status);
        EXPECT_EQ(!with.files.questions.empty(), c.asked);
        // Resuming switches pages, which writes the profile in memory back to the store.
        ASSERT_TRUE(g.TapElement("Pause/Window/ResumeButton"));
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Field"); }, 3));
        // Store and memory are both checked after the write-back: had loading level 7 changed only
        // the store, the profile in memory would have put 4 back.
        EXPECT_EQ(engine::Prefs::Shared().GetInt("Profile_current_level"), c.levelAfter);
        EXPECT_EQ(ProfileAssistant::main->local_profile.current_level, c.levelAfter);
    }
}

// Level 1 is equal at 900, level 2 has 1200 here against 1000, and level 3 has 700 here but
// nothing in the file, which makes the 2 levels in the question.
TEST(ProgressFiles, TheQuestionSaysWhatLoadingWouldTake) {
    WithFiles with;
    with.files.toChoose = Saved(2, "1:900;2:1000");
    ShippedGame g(Reached(4, "1:900;2:1200;3:700"));
    OpenPause(g);
    ASSERT_TRUE(g.TapElement("Pause/Window/ProgressFiles/LoadButton"));
    g.Frames(2);
    // Fatal, because the next check indexes the first question.
    ASSERT_EQ(with.files.questions.size(), 1u);
    EXPECT_EQ(with.files.questions[0],
              "The file holds less progress than this game. Level 4 is reached here, level 2 in "
              "the file. 2 levels have better scores here than in the file. Load it anyway?");
}
