/*
 * Sets up a playable game world for tests and turns boards into text and back. Construction loads
 * the rules and parameters, registers templates and creates the session and field components;
 * after that, Board builds a field from a picture, or BuildLevel runs the real field construction
 * for a profile. Step then advances the scene, and Picture and JellyPicture print the result for
 * comparison. Pictures list the top row first, while cell y counts up from the bottom. Setup
 * problems are recorded as non-fatal test failures, so execution goes on after them.
 */
#include "game/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/Level.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/Utils.h"
#include "chips/AnimationAssistant.h"
#include "content/ParameterFile.h"
#include "content/Templates.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/StandInKinds.h"
#include "session/RuleFile.h"

namespace {
// The position of a letter is its colour id. DefaultLegend reads it to make chips and Picture to
// print them, so the order must match Chip::chipTypes.
const char kColourLetters[] = "RGBYPO";
}  // namespace

// Built once on the first call and shared from then on; Board copies it before adding a test's own
// entries.
const TestWorld::Legend& TestWorld::DefaultLegend() {
    static const Legend legend = [] {
        Legend l;
        for (int i = 0; i < 6; ++i) {
            std::string key = "SimpleChip" + Chip::chipTypes[static_cast<std::size_t>(i)];
            char upper = kColourLetters[i];
            l[upper] = {key};
            // The lower-case letter means the same chip on a generator cell: 'R' - 'A' + 'a' is
            // 'r'.
            l[static_cast<char>(upper - 'A' + 'a')] = {key, true};
        }
        l['^'] = {"", true};
        l['-'] = {};
        // The values are chip key, generator, block level, hole and block type, in that order. A
        // level of -1 means no obstacle, since 0 is already a real level, as '#' and '~' show.
        l['.'] = {"", false, -1, true};
        l['#'] = {"", false, 0};
        l['1'] = {"", false, 1};
        l['2'] = {"", false, 2};
        l['~'] = {"", false, 0, false, SlotSettings::kMoss};
        l['*'] = {"SimpleBombRed"};
        l['+'] = {"CrossBombRed"};
        l['C'] = {"ColorBomb"};
        l['@'] = {"Stone"};
        l['$'] = {"Sugar"};
        return l;
    }();
    return legend;
}

// The world's parts are found through static pointers, so these are emptied to keep one world from
// reaching another's objects. The fixed seed makes the random draws repeat whatever tests ran
// before.
TestWorld::StaticsReset::StaticsReset() {
    engine::Time::Reset();
    engine::Random::Seed(1);
    FieldAssistant::ForgetTheBoard();
    SessionAssistant::main = nullptr;
    FieldAssistant::main = nullptr;
    ContentAssistant::main = nullptr;
    ProjectParameters::main = nullptr;
    AnimationAssistant::main = nullptr;
}

std::string TestWorld::AssetPath(const std::string& relative) {
    return std::string(MATCH3_SOURCE_DIR) + "/assets/" + relative;
}

TestWorld::TestWorld() {
    RuleTables rules;
    std::vector<LoadProblem> problems;
    LoadRuleTables(AssetPath("rules.json"), rules, problems);
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
    Build(std::move(rules));
}

// Takes the tables from the caller instead of rules.json, so a test can alter the rules before the
// session receives them.
TestWorld::TestWorld(RuleTables rules) {
    Build(std::move(rules));
}

void TestWorld::Build(RuleTables rules) {
    parameters = scene.CreateObject("ProjectParameters")->AddComponent<ProjectParameters>();
    std::vector<LoadProblem> problems;
    LoadProjectParameters(AssetPath("parameters.json"), *parameters, problems);
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();

    content = scene.CreateObject("ContentAssistant")->AddComponent<ContentAssistant>();
    RegisterTemplates(*content);
    // Runs after RegisterTemplates because it adds only the keys that are still lacking.
    // Initialize follows both, just as AddTemplate calls it again after a late addition.
    AddStandInTemplates(*content);
    content->Initialize();

    session =
        scene.CreateObject("SessionAssistant")->AddComponent<SessionAssistant>(std::move(rules));
    fieldAssistant = scene.CreateObject("FieldAssistant")->AddComponent<FieldAssistant>();
    scene.CreateObject("AnimationAssistant")->AddComponent<AnimationAssistant>();
}

TestWorld::~TestWorld() {
    // The scene's teardown runs the components' destroy hooks; what is left are
    // registries that would otherwise point into this world.
    Slot::all.Clear();
    LevelProfile::main.reset();
    Level::all.clear();
}

// Centres the board on the origin by subtracting half its extent. With an offset of 1, a width of
// 3 puts the columns at -1, 0 and 1, and a width of 4 puts the first at -1.5. The size comes from
// the last Board or BuildLevel call.
engine::Vector3 TestWorld::CellPosition(int x, int y) const {
    float offset = parameters->slot_offset;
    engine::Vector3 extent(static_cast<float>(width_ - 1) * offset,
                           static_cast<float>(height_ - 1) * offset, 0);
    return engine::Vector3(static_cast<float>(x) * offset, static_cast<float>(y) * offset, 0) -
           extent * 0.5f;
}

namespace {

// The chip kind and colour id of a template key, if the rules' chip table
// has a kind whose templates bear that key.
bool KindOfKey(const SessionAssistant& session, const std::string& key, SlotSettings& record) {
    // The first match wins. An uncoloured kind must equal the whole key; a coloured one is tried
    // with each colour name, so contentName "SimpleBomb" matches "SimpleBombRed" at the id whose
    // name is "Red". Without a match the record stays untouched.
    for (const ChipInfo& info : session.chipInfos) {
        if (!info.color) {
            if (info.contentName != key) continue;
            record.chip = info.name;
            record.color_id = Chip::uncoloredId;
            return true;
        }
        for (int c = 0; c < Chip::colorCount; ++c)
            if (info.contentName + Chip::ColorName(c) == key) {
                record.chip = info.name;
                record.color_id = c;
                return true;
            }
    }
    return false;
}

}  // namespace

void TestWorld::Board(const std::vector<std::string>& rows, const Legend& extra) {
    Legend legend = DefaultLegend();
    // An entry of the test replaces the default for the same character.
    for (const auto& [c, cell] : extra) legend[c] = cell;

    height_ = static_cast<int>(rows.size());
    width_ = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const std::string& r : rows)
        if (static_cast<int>(r.size()) != width_) ADD_FAILURE() << "picture rows differ in length";

    level = std::make_shared<LevelProfile>();
    level->width = width_;
    level->height = height_;
    LevelProfile::main = level;
    SessionAssistant::Reset();
    // The picture's colour letters are the colour ids, so the record holds its
    // colours as the first generation leaves them and the colour order is the
    // identity: generators draw from all six colours in their own order.
    Field field;
    field.width = width_;
    field.height = height_;
    field.colorCount = level->colorCount;
    for (std::size_t i = 0; i < session->colorMask.size(); ++i)
        session->colorMask[i] = static_cast<std::int32_t>(i);

    // Chips of templates the chip table does not name (a test's own kinds) are
    // put in once the board stands.
    std::vector<std::pair<int2, std::string>> later;
    // Cells bottom row first, left to right, as level files list them.
    for (int y = 0; y < height_; ++y) {
        // Flips the picture: with three rows, y = 0 reads rows[2].
        const std::string& row = rows[static_cast<std::size_t>(height_ - 1 - y)];
        for (int x = 0; x < width_ && x < static_cast<int>(row.size()); ++x) {
            auto it = legend.find(row[static_cast<std::size_t>(x)]);
            if (it == legend.end()) {
                ADD_FAILURE() << "no legend for '" << row[static_cast<std::size_t>(x)] << "'";
                continue;
            }
            const Cell& cell = it->second;
            // A hole gets no record at all, so SlotAt finds no slot there and Picture prints '.'.
            if (cell.hole) continue;
            SlotSettings record(x, y);
            record.generator = cell.generator;
            if (cell.block >= 0) {
                record.block_type = cell.blockType;
                record.block_level = cell.block;
            }
            // This copy is taken before KindOfKey fills in the chip, so chip and colour go into
            // the field's record alone.
            level->slots->push_back(record);
            if (!cell.chip.empty() && !KindOfKey(*session, cell.chip, record))
                later.emplace_back(record.position, cell.chip);
            field.slots.Add(record.position, record);
        }
    }
    fieldAssistant->field = std::move(field);
    fieldAssistant->BuildField();
    for (const auto& [at, key] : later) {
        Slot* slot = SlotAt(at.x, at.y);
        // An obstacle that cannot hold a chip keeps its cell, and the chip named for it is left
        // out.
        if (slot && (!slot->block || slot->block->CanItContainChip())) Put(at.x, at.y, key);
    }
}

// Only describes a level and builds nothing; the profile is meant to be handed to BuildLevel. Here
// a legend entry carries a whole SlotSettings record instead of a template key.
std::shared_ptr<LevelProfile> TestWorld::LevelFromPicture(const std::vector<std::string>& rows,
                                                          int colorCount,
                                                          const std::map<char, LegendCell>& extra) {
    auto profile = std::make_shared<LevelProfile>();
    profile->height = static_cast<int>(rows.size());
    profile->width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    profile->colorCount = colorCount;
    std::map<char, LegendCell> legend = BuiltInLegend();
    for (const auto& [c, cell] : extra) legend[c] = cell;
    for (int y = 0; y < profile->height; ++y) {
        const std::string& row = rows[static_cast<std::size_t>(profile->height - 1 - y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            auto it = legend.find(row[static_cast<std::size_t>(x)]);
            if (it == legend.end()) {
                ADD_FAILURE() << "no level legend for '" << row[static_cast<std::size_t>(x)] << "'";
                continue;
            }
            if (it->second.hole) continue;
            SlotSettings record = it->second.record;
            // The record is a copy of the legend's, shared by all cells with that character, so
            // the position has to be set for each cell.
            record.position = int2(x, y);
            profile->slots->push_back(record);
        }
    }
    return profile;
}

std::shared_ptr<LevelProfile> TestWorld::LoadLevelFile(const std::string& relative) {
    LevelFileRules rules;
    // The kinds a level file may name come from this world's own chip table, so custom rules also
    // change what loads without a problem.
    for (const ChipInfo& info : session->chipInfos) rules.chipKinds.insert(info.name);
    std::vector<LoadProblem> problems;
    auto profile = ReadLevelFile(AssetPath(relative), rules, problems);
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
    return profile;
}

// Returns the number of frames the construction took after the first step, or 0 with a recorded
// failure for a null profile.
int TestWorld::BuildLevel(std::shared_ptr<LevelProfile> profile) {
    if (!profile) {
        ADD_FAILURE() << "no level to build";
        return 0;
    }
    level = profile;
    LevelProfile::main = profile;
    width_ = profile->width;
    height_ = profile->height;
    // Switched off while the field is built, so the session does not update on a half-finished
    // board; it is switched on again once the wait is over.
    session->gameObject()->SetActive(false);
    SessionAssistant::Reset();
    // Started inside a frame, as the level start does, so the old board goes
    // at the end of that frame, before the first new cell.
    FieldAssistant* f = fieldAssistant;
    // The field is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, whereas captures live in the lambda object, which is gone after this statement while
    // the task still runs.
    engine::TaskHandle construction = f->StartTask([](FieldAssistant* f) -> engine::FrameTask {
        co_await engine::NextFrame();
        co_await f->CreateField();
    }(f));
    Step();
    int frames = 0;
    // The cap keeps a construction that never ends from hanging the test run; the return value is
    // then 100000.
    while (construction.running() && frames < 100000) {
        Step();
        ++frames;
    }
    session->gameObject()->SetActive(true);
    session->EventCounter();
    return frames;
}

// Null stands for both a hole and a cell without a chip; use SlotAt to tell them apart.
Chip* TestWorld::ChipAt(int x, int y) const {
    Slot* s = SlotAt(x, y);
    return s ? s->chip() : nullptr;
}

// Makes a chip from a template and hands it to the slot. A missing cell, an unknown key or a
// template without a Chip records a failure and returns null.
Chip* TestWorld::Put(int x, int y, const std::string& key) {
    Slot* slot = SlotAt(x, y);
    if (!slot) {
        ADD_FAILURE() << "no cell at " << int2(x, y).ToString();
        return nullptr;
    }
    engine::GameObject* o = content->GetItem(key, slot->transform().position());
    if (!o) {
        ADD_FAILURE() << "no template \"" << key << "\"";
        return nullptr;
    }
    o->name = key;
    Chip* chip = o->GetComponent<Chip>();
    if (!chip) {
        ADD_FAILURE() << "template \"" << key << "\" has no Chip";
        return nullptr;
    }
    slot->setChip(chip);
    return chip;
}

IBlock* TestWorld::PutBlock(int x, int y, int blockLevel, const std::string& key) {
    Slot* slot = SlotAt(x, y);
    if (!slot) {
        ADD_FAILURE() << "no cell at " << int2(x, y).ToString();
        return nullptr;
    }
    engine::GameObject* o = content->GetItem(key);
    IBlock* block = o ? o->GetComponent<IBlock>() : nullptr;
    if (!block) {
        ADD_FAILURE() << "no obstacle template \"" << key << "\"";
        return nullptr;
    }
    o->SetParent(slot->gameObject(), true);
    // Set after the parenting, because a local position counts from the parent; zero puts the
    // obstacle on the cell's centre.
    o->transform().localPosition = engine::Vector3::zero();
    o->name = key + "_" + std::to_string(x) + "x" + std::to_string(y);
    // Slot and obstacle point at each other, and both links and the level are in place before
    // Initialize, so an obstacle may rely on them there.
    slot->block = block;
    block->slot = slot;
    block->level = blockLevel;
    block->Initialize();
    return block;
}

void TestWorld::AddTemplate(engine::GameObject* t, const std::string& category) {
    content->cItems.push_back({t, category});
    content->Initialize();
}

// Neither Board nor BuildLevel sets these flags itself, so a test that needs the session in play
// calls this.
void TestWorld::Play() {
    session->isPlaying = true;
    session->iteraction = true;
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) scene.Update(dt);
}

void TestWorld::StepSeconds(float seconds) {
    // Rounds up to whole frames so that at least the asked time passes. The small deduction
    // absorbs float error: a quotient of 6.00001 gives 6 frames, not 7, while 6.2 still gives 7.
    Step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)));
}

// Prints what stands on the board in the characters of DefaultLegend. The first fitting case wins:
// hole, moss, obstacle, chip, empty cell. A chip that none of the names fit stays '?'.
std::vector<std::string> TestWorld::Picture() const {
    std::vector<std::string> rows;
    for (int y = height_ - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width_; ++x) {
            Slot* s = SlotAt(x, y);
            char c = '?';
            if (!s) {
                c = '.';
            } else if (s->HasMoss()) {
                c = '~';
            } else if (IBlock* b = s->block.get()) {
                // Levels above 9 print as '9' to keep one character per cell, so 9 and 12 look
                // alike.
                c = b->level <= 0 ? '#' : static_cast<char>('0' + std::min(b->level, 9));
            } else if (Chip* chip = s->chip()) {
                // The colour check also guards the lookup, since an uncoloured id is no valid
                // index into the letters.
                if (chip->chipType == "SimpleChip" && chip->IsColored())
                    c = kColourLetters[chip->id];
                else if (chip->chipType == "SimpleBomb")
                    c = '*';
                else if (chip->chipType == "CrossBomb")
                    c = '+';
                else if (chip->chipType == "ColorBomb")
                    c = 'C';
                else if (chip->chipType == "Stone")
                    c = '@';
                else if (chip->chipType == "Sugar")
                    c = '$';
                // Letters alone can show a generator: 'R' becomes 'r', but '*' stays '*'. A 'C'
                // becomes 'c', which DefaultLegend does not define, so such a picture needs an
                // extra entry to be read back.
                if (s->generator && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            } else {
                c = s->generator ? '^' : '-';
            }
            row.push_back(c);
        }
        rows.push_back(row);
    }
    return rows;
}

// Sets jelly levels from digits, so '2' gives level 2. A '.' or '0' is passed over and does not
// clear jelly that is already there.
void TestWorld::Jelly(const std::vector<std::string>& rows) {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const std::string& row = rows[static_cast<std::size_t>(r)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            if (c == '.' || c == '0') continue;
            // Counted from the picture's own height: with three rows, the top one (r = 0) lands on
            // y = 2. A picture shorter than the board therefore covers its bottom rows.
            Slot* slot = SlotAt(x, static_cast<int>(rows.size()) - 1 - r);
            if (!slot) {
                ADD_FAILURE() << "jelly on a hole at (" << x << ", " << r << ")";
                continue;
            }
            slot->SetJelly(c - '0');
        }
    }
}

std::vector<std::string> TestWorld::JellyPicture() const {
    std::vector<std::string> rows;
    for (int y = height_ - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width_; ++x) {
            const Slot* s = SlotAt(x, y);
            // A hole prints '.', a cell without jelly '0'. One character per cell holds levels 0
            // to 9.
            row += s ? static_cast<char>('0' + s->jelly) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}
