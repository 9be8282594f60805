#pragma once
// A headless game for tests: the managers in a fresh scene, a board drawn as a
// small picture, and frames stepped with a fixed dt.
//
//   TestWorld w;
//   w.Board({"RRG",
//            "GBR"});              // top row first; y grows upwards
//   EXPECT_EQ(w.ChipAt(0, 1)->id, 0);   // the top-left R
//   w.Play();
//   w.StepSeconds(0.5f);
//
// Picture legend, one character a cell:
//   R G B Y P O   a plain chip ("SimpleChip" + colour) of colour id 0..5
//   r g b y p o   the same chip on a generator cell
//   ^             an empty generator cell
//   -             an empty cell
//   .             a hole (no cell)
//   #  1  2       a "Block" obstacle of level 0, 1, 2 (no chip: blocks hold none)
//   ~             moss (obstacle "Moss", no chip)
//   *             an area bomb ("SimpleBombRed")
//   +             a line bomb ("CrossBombRed")
//   C             a colour bomb ("ColorBomb", of the universal colour)
//   @  $          a "Stone", a "Sugar" (uncoloured)
// Board() takes extra characters (or replacements) as a second argument, e.g.
//   w.Board({"R*R"}, {{'*', {.chip = "SimpleBombBlue"}}});
//
// A real level goes through the board construction instead, as a level start
// builds it (cells one per frame, outlines, first generation of colours):
//   w.BuildLevel(w.LevelFromPicture({"^^^",
//                                    "ooo"}, 5));   // level file characters
//   w.BuildLevel(w.LoadLevelFile("levels/003.json"));
//
// Templates come from the game's content (content/Templates.cpp); keys the content
// does not provide yet are filled with the stand-ins of StandInKinds.h.
//
// Every static of the board, chips and managers is reset when a TestWorld is made,
// so tests are independent. Only one TestWorld may exist at a time.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/FieldAssistant.h"
#include "board/IBlock.h"
#include "board/LevelFile.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/ContentAssistant.h"
#include "content/ProjectParameters.h"
#include "engine/Scene.h"
#include "session/RuleTables.h"
#include "session/SessionAssistant.h"

class TestWorld {
  public:
    // What a picture character stands for.
    struct Cell {
        std::string chip;  // template key of the chip, empty for none
        bool generator = false;
        int block = -1;  // level of the obstacle, -1 for none
        bool hole = false;
        std::string blockType = "Block";
    };
    using Legend = std::map<char, Cell>;
    static const Legend& DefaultLegend();

    // The shipped rule tables (assets/rules.json), or the given ones.
    TestWorld();
    explicit TestWorld(RuleTables rules);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

  private:
    struct StaticsReset {
        StaticsReset();
    } reset_;

  public:
    engine::Scene scene;
    ProjectParameters* parameters = nullptr;
    ContentAssistant* content = nullptr;
    SessionAssistant* session = nullptr;
    FieldAssistant* fieldAssistant = nullptr;
    // The level of the current board; also LevelProfile::main.
    std::shared_ptr<LevelProfile> level;
    float dt = 1.0f / 60.0f;

    // Builds the board with the game's own construction (FieldAssistant::BuildField:
    // cells, obstacles, chips, outlines, links and shadows), all at once and
    // with the picture's colours as they stand. Replaces any earlier board.
    void Board(const std::vector<std::string>& rows, const Legend& extra = {});

    // A level drawn in the level files' characters (. - o ^ # and `extra`),
    // top row first.
    static std::shared_ptr<LevelProfile> LevelFromPicture(
        const std::vector<std::string>& rows, int colorCount = 6,
        const std::map<char, LegendCell>& extra = {});
    // A level file, relative to assets/ (e.g. "levels/001.json"); none, with a
    // test failure, when it does not load.
    std::shared_ptr<LevelProfile> LoadLevelFile(const std::string& relative);
    // Builds the level like a level start: the session manager switched off
    // and reset, FieldAssistant::CreateField run to its end frame by frame, the
    // manager switched on again and the event counter raised. Returns the
    // number of frames the construction took.
    int BuildLevel(std::shared_ptr<LevelProfile> profile);

    Slot* SlotAt(int x, int y) const { return Slot::GetSlot(x, y); }
    Chip* ChipAt(int x, int y) const;
    // World position of a cell centre (the board is centred on the origin).
    engine::Vector3 CellPosition(int x, int y) const;

    // A chip made from the template `key`, written into the cell's chip.
    Chip* Put(int x, int y, const std::string& key);
    // An obstacle made from the template `key` on the cell.
    IBlock* PutBlock(int x, int y, int blockLevel, const std::string& key = "Block");
    // Registers a template built by a test (made with scene.CreateTemplate).
    void AddTemplate(engine::GameObject* t, const std::string& category = "Test");

    // The session is live: swaps are accepted and gravity works.
    void Play();
    void Step(int frames = 1);
    void StepSeconds(float seconds);

    // The board in the picture legend (chip kinds and colours, blocks, holes);
    // unknown kinds show as '?'.
    std::vector<std::string> Picture() const;

    static std::string AssetPath(const std::string& relative);
    // Jelly over the built board, a picture of the same size: a digit is that
    // many coats on the cell under it, '.' or '0' none.
    void Jelly(const std::vector<std::string>& rows);
    // The board's coats of jelly as such a picture ('.' for a hole).
    std::vector<std::string> JellyPicture() const;

  private:
    void Build(RuleTables rules);
    int width_ = 0;
    int height_ = 0;
};
