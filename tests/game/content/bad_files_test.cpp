// Every reader of a content file against what a careless or hostile hand may
// write: numbers past a double, wrong types, nesting a hundred thousand deep,
// megabyte texts. Each is reported with its file, field and reason, quoting no
// more than a short piece of the bad value, and the reader returns.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "content/MapTemplates.h"
#include "content/ParameterFile.h"
#include "content/ProjectParameters.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/audio/SoundManifest.h"
#include "engine/render/Sprite.h"
#include "game/TestWorld.h"
#include "session/RuleFile.h"
#include "support/ScratchFolder.h"
#include "ui/PageFile.h"

namespace fs = std::filesystem;

namespace {

// Depth 3 gives [[[1]]]. The text is built flat, without recursion, so 100000 levels cost the test
// itself no stack.
std::string Deep(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The quotes make it a JSON string and add two bytes: Huge(1 << 20) is 1048578 bytes, well past
// the 262144 allowed for a level file.
std::string Huge(std::size_t bytes) {
    return "\"" + std::string(bytes, 'x') + "\"";
}

// A scratch file per test.
class Scratch {
  public:
    Scratch() { dir_ = support::ScratchFolder("bad-files"); }
    ~Scratch() { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is handed to a reader.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

// Every warning and error logged while it lives.
struct LogLines {
    // The subscriber holds this object's address, so a LogLines must stay where it was made, and
    // the destructor has to unsubscribe before lines goes away. Echo is off meanwhile to keep
    // expected complaints out of the test output.
    LogLines() {
        engine::Log::SetEcho(false);
        id = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Message) lines.push_back(e.text);
        });
    }
    ~LogLines() {
        engine::Log::Unsubscribe(id);
        engine::Log::SetEcho(true);
    }
    std::vector<std::string> lines;
    int id;
};

using Reader = std::function<std::vector<std::string>(const std::string& path)>;

// Gives problem lists the same form as logged lines, so one check serves both kinds of reader.
// ToString joins file, field and reason, with a colon after the first two.
std::vector<std::string> Lines(const std::vector<LoadProblem>& problems) {
    std::vector<std::string> out;
    for (const LoadProblem& p : problems) out.push_back(p.ToString());
    return out;
}

// Adapts ReadLevelFile to the Reader shape: the file must be refused, and its problems are the
// result. The known chip kinds are given so that a made-up name in the legend is an error.
Reader LevelReader() {
    return [](const std::string& path) {
        LevelFileRules rules;
        rules.chipKinds = {"SimpleChip", "SimpleBomb", "CrossBomb"};
        std::vector<LoadProblem> problems;
        EXPECT_FALSE(ReadLevelFile(path, rules, problems));
        return Lines(problems);
    };
}

Reader RuleReader() {
    return [](const std::string& path) {
        RuleTables t;
        std::vector<LoadProblem> problems;
        EXPECT_FALSE(LoadRuleTables(path, t, problems));
        return Lines(problems);
    };
}

// TestWorld supplies the scene that holds the component being filled. Both values are checked for
// each parameter case, so a fault in one field must not disturb the other either.
Reader ParameterReader() {
    return [](const std::string& path) {
        TestWorld w;
        auto* p = w.scene.CreateObject("p")->AddComponent<ProjectParameters>();
        std::vector<LoadProblem> problems;
        EXPECT_FALSE(LoadProjectParameters(path, *p, problems));
        // A bad value keeps the start value: the game goes on.
        EXPECT_EQ(p->chip_max_velocity, 17.0f);
        EXPECT_EQ(p->chip_acceleration, 20.0f);
        return Lines(problems);
    };
}

Reader PageReader() {
    return [](const std::string& path) {
        std::vector<UIAssistant::Page> pages;
        std::vector<LoadProblem> problems;
        EXPECT_FALSE(LoadPageList(path, {}, pages, problems));
        return Lines(problems);
    };
}

Reader MapPathReader() {
    return [](const std::string& path) {
        engine::Vector2 size{1024, 3072};
        std::vector<engine::Vector2> road;
        std::vector<LoadProblem> problems;
        EXPECT_FALSE(ReadMapPath(path, size, road, problems));
        return Lines(problems);
    };
}

// The registry reports through the log, so the logged lines are the result. It is also shared by
// the process: cleared first so that old sprites play no part, and again so that none leak into
// later tests. The return copies lines before log is destroyed.
Reader ArtReader() {
    return [](const std::string& path) {
        LogLines log;
        engine::SpriteRegistry::Clear();
        engine::SpriteRegistry::LoadManifest(path);
        engine::SpriteRegistry::Clear();
        return log.lines;
    };
}

Reader SoundReader() {
    return [](const std::string& path) {
        LogLines log;
        engine::SoundManifest m;
        m.Load(path);
        return log.lines;
    };
}

// One row of the table below. An empty text is a signal, not an empty file: the reader then gets
// the path of the scratch folder itself.
struct Case {
    const char* what;
    Reader read;
    std::string text;
    // Both must be in the one line that names the problem.
    std::string field;
    std::string reason;
};

}  // namespace

TEST(BadFiles, EveryReaderNamesFileFieldAndReasonAndQuotesLittle) {
    // Left without its closing brace so that a case can append a pivot or slice and then close the
    // sprite, the sprite list and the file with three braces.
    const std::string sprite = R"({"file": "a.svg", "width": 10, "height": 10)";
    // 1e400 lies beyond the largest double, about 1.8e308, and the field path must still be
    // reported. 18446744073709551615 is 2^64 - 1 and has to be quoted as written, not wrapped to
    // -1. The nesting limit differs by file: parameters allow 1 level, so the list in
    // swap_duration is already the second. Where a deep value also has the wrong type, as in the
    // level width, the nesting is what gets named. Field paths reach inside values, which is why
    // the bad number in a page name is found at pages[0].name[0].
    const std::vector<Case> cases = {
        // Levels.
        {"level width 1e400", LevelReader(), R"({"width": 1e400})", "width",
         "number out of range (1e400)"},
        {"level deep in a wrong field", LevelReader(), R"({"width": )" + Deep(100000) + "}",
         "width", "nests deeper than the 3 levels"},
        {"level huge text", LevelReader(), R"({"width": )" + Huge(1 << 20) + "}", "file",
         "more than the 262144 allowed"},
        {"level long chip name", LevelReader(),
         R"({"width": 3, "height": 1, "colorCount": 4, "firstStarScore": 1,
             "secondStarScore": 2, "thirdStarScore": 3, "limit": 5,
             "legend": {"z": {"chip": )" +
             Huge(1000) + R"(}}, "board": ["ooz"]})",
         "legend.z.chip", "unknown chip kind \"xxxx"},
        {"level width of the wrong type", LevelReader(), R"({"width": {"a": )" + Huge(800) + "}}",
         "width", "must be a whole number, is {\"a\":\"xxx"},
        {"level limit 2^64-1", LevelReader(),
         R"({"width": 3, "height": 1, "colorCount": 4, "firstStarScore": 1,
             "secondStarScore": 2, "thirdStarScore": 3, "limit": 18446744073709551615,
             "board": ["ooo"]})",
         "limit", "must be 1 to 500, is 18446744073709551615"},
        {"level not JSON", LevelReader(), "{\"width\": " + std::string(5000, 'w') + "}", "file",
         "is not valid JSON"},
        // Rule tables.
        {"rules priority 1e400", RuleReader(),
         R"({"chipInfos": [], "combinations": [{"chip": "SimpleBomb", "priority": -1e400}]})",
         "combinations[0].priority", "number out of range"},
        {"rules deep", RuleReader(), R"({"mixes": )" + Deep(5000) + "}", "mixes",
         "nests deeper than the 4 levels"},
        {"rules pair of numbers", RuleReader(),
         R"({"chipInfos": [], "combinations": [], "mixes": [{"pair": [1, 2], "function": "x"}]})",
         "mixes[0].pair", "must be a list of two kind names"},
        // Parameters.
        {"parameters speed 1e-30", ParameterReader(), R"({"chip_max_velocity": 1e-30})",
         "chip_max_velocity", "must be 0.5 to 1000, is 1e-30"},
        {"parameters acceleration text", ParameterReader(),
         R"({"chip_acceleration": )" + Huge(200) + "}", "chip_acceleration",
         "must be a number, is \"xxxx"},
        {"parameters nested", ParameterReader(), R"({"swap_duration": [0.2]})", "swap_duration",
         "nests deeper than the 1 levels"},
        // Pages.
        {"pages time scale 0 on the board", PageReader(),
         R"({"pages": [{"name": "Field", "timeScale": 0}]})", "pages[0].timeScale",
         "must be 0.1 to 100 on a page shown during play, is 0"},
        {"pages name of the wrong type", PageReader(), R"({"pages": [{"name": [1e400]}]})",
         "pages[0].name[0]", "number out of range"},
        {"pages panels a number", PageReader(), R"({"pages": [{"name": "A", "panels": 5}]})",
         "pages[0].panels", "expected a list of panel names"},
        // The map's road.
        {"map path a folder", MapPathReader(), "", "file", "is a folder"},
        {"map path width 1e400", MapPathReader(), R"({"width": 1e400})", "width",
         "number out of range"},
        {"map path deep", MapPathReader(), R"({"points": )" + Deep(10000) + "}", "points",
         "nests deeper than the 3 levels"},
        // Art and sound manifests.
        {"art width a text", ArtReader(),
         R"({"sprites": {"a": {"file": "a.svg", "width": "wide"}}})", "sprites.a",
         "width: must be 0 to 8192, is \"wide\""},
        {"art pivot of texts", ArtReader(),
         R"({"sprites": {"a": )" + sprite + R"(, "pivot": ["x", "y"]}}})", "sprites.a",
         "pivot[0]: must be -16 to 16, is \"x\""},
        {"art slice short", ArtReader(),
         R"({"sprites": {"a": )" + sprite + R"(, "slice": [1, 2]}}})", "sprites.a",
         "slice: must be a list of 4 numbers"},
        {"art file outside the folder", ArtReader(),
         R"({"sprites": {"a": {"file": "../../etc/passwd"}}})", "sprites.a",
         "file: must be a file name in the manifest's folder"},
        {"art deep", ArtReader(), R"({"sprites": {"a": {"pivot": )" + Deep(100000) + "}}}",
         "sprites.a.pivot", "nests deeper than the 4 levels"},
        {"sound name a number", SoundReader(), R"({"sounds": [{"name": 5, "files": ["a.wav"]}]})",
         "sounds[0].name", "must be a text"},
        {"sound file a list", SoundReader(), R"({"tracks": [{"name": "Map", "file": ["a"]}]})",
         "tracks[0].file", "must be a file name"},
        {"sound huge name", SoundReader(), R"({"sounds": [{"name": )" + Huge(100000) + "}]}",
         "sounds[0].name", "more than the 1024 allowed"},
    };
    Scratch scratch;
    for (const Case& c : cases) {
        std::string path =
            c.text.empty() ? scratch.dir_.string() : scratch.Write("case.json", c.text);
        std::vector<std::string> lines = c.read(path);
        ASSERT_FALSE(lines.empty()) << c.what << ": nothing reported";
        bool found = false;
        // The 300 characters beyond the path leave room for field, reason and a short quote, while
        // a line that repeated the 1000 letters of the long chip name would fail.
        for (const std::string& line : lines) {
            // A line quotes a bad value in 60 characters at most.
            EXPECT_LT(line.size(), path.size() + 300) << c.what << ": " << line.substr(0, 400);
            // File, field and reason have to stand in the same line; spread over several lines
            // they would not tell which value is wrong.
            if (line.find(path) != std::string::npos && line.find(c.field) != std::string::npos &&
                line.find(c.reason) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << c.what << ": " << lines.front().substr(0, 400);
    }
}

TEST(BadFiles, AWholeNumberWrittenAsAFractionOrATextStaysPrecise) {
    // 4.0 is the whole number 4; 2^53 + 1 cannot be told from 2^53 in a double.
    struct Number {
        const char* text;
        bool whole;
        long long value;
    };
    // A value is accepted when it is exactly a long long. 18446744073709551615 exceeds the
    // largest, 9223372036854775807. 9007199254740993.0 is read as the double 9007199254740992, so
    // the written digits are already lost and it is refused. A text stays a text, even when it
    // spells 4.
    for (const Number& n : std::vector<Number>{{"4.0", true, 4},
                                               {"-3", true, -3},
                                               {"18446744073709551615", false, 0},
                                               {"9007199254740993.0", false, 0},
                                               {"4.5", false, 0},
                                               {"\"4\"", false, 0}}) {
        long long v = 0;
        EXPECT_EQ(engine::json::WholeNumber(nlohmann::json::parse(n.text), v), n.whole) << n.text;
        if (n.whole) {
            EXPECT_EQ(v, n.value) << n.text;
        }
    }
}

TEST(BadFiles, APreviewIsAtMostSixtyCharactersAndNeverSplitsACharacter) {
    std::string accents;
    // The letter takes two bytes, so a cut at a fixed byte count may fall inside one. By default
    // dump() throws on broken UTF-8, which turns such a cut into a failure below.
    for (int i = 0; i < 100; ++i) accents += "\xc3\xa9";  // é
    for (const nlohmann::json& v :
         {nlohmann::json(std::string(1 << 20, 'a')), nlohmann::json(accents),
          nlohmann::json::parse(Deep(50)), nlohmann::json(std::vector<int>(100000, 7))}) {
        std::string p = engine::json::Preview(v);
        // size() counts bytes, and the 60 include the closing dots. Even the shortest value here,
        // Deep(50) with 101 characters, has to be cut.
        EXPECT_LE(p.size(), 60u);
        EXPECT_EQ(p.substr(p.size() - 3), "...");
        EXPECT_NO_THROW(auto ok = nlohmann::json(p).dump()) << p;
    }
    EXPECT_EQ(engine::json::Preview(nlohmann::json(12)), "12");
    // The length 3 carries the NUL byte into the string, where a plain literal would end; the
    // preview must spell it out as \x00.
    EXPECT_EQ(engine::json::PreviewText(std::string("a\0b", 3)), "a\\x00b");
}

TEST(BadFiles, ShippedFilesReadWithoutAProblem) {
    // The limits leave room for what the game ships.
    std::vector<LoadProblem> problems;
    RuleTables t;
    EXPECT_TRUE(LoadRuleTables(TestWorld::AssetPath("rules.json"), t, problems));
    engine::Vector2 size;
    std::vector<engine::Vector2> road;
    EXPECT_TRUE(ReadMapPath(TestWorld::AssetPath("art/map_path.json"), size, road, problems));
    std::vector<UIAssistant::Page> pages;
    // The return value is ignored: with no panels given, pages that name one are reported, and
    // those complaints are filtered out next. Other problems stay in the list and fail the test.
    LoadPageList(TestWorld::AssetPath("pages.json"), {}, pages, problems);
    std::erase_if(problems, [](const LoadProblem& p) {
        return p.reason.find("no panel named") != std::string::npos;  // no panels were given
    });
    EXPECT_TRUE(HasGamePages(pages, "pages.json", problems));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front().ToString();
    LogLines log;
    engine::SpriteRegistry::Clear();
    EXPECT_TRUE(engine::SpriteRegistry::LoadManifest(TestWorld::AssetPath("art/art.json")));
    EXPECT_GT(engine::SpriteRegistry::all().size(), 20u);
    engine::SpriteRegistry::Clear();
    engine::SoundManifest m;
    EXPECT_TRUE(m.Load(TestWorld::AssetPath("sounds/sounds.json")));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// HasGamePages gets pages already in memory, and the file name serves just as a label in the
// problem text. Having a default page is not enough: required pages are looked for by name.
TEST(BadFiles, APageListWithoutAGamePageIsUnusable) {
    std::vector<UIAssistant::Page> pages(1);
    pages[0].name = "LevelList";
    pages[0].default_page = true;
    std::vector<LoadProblem> problems;
    EXPECT_FALSE(HasGamePages(pages, "pages.json", problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].ToString(), "pages.json: pages: lacks the page \"LevelSelectedPopup\"");
}
