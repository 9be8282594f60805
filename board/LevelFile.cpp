/*
 * Turns the JSON text of a level into a LevelProfile, gathering problems in one shared list
 * instead of stopping at the first. ParseLevel and ReadLevelFile both feed ReadLevel, which reads
 * the plain fields, then the legend, the board, the jelly, the orders and the goals. That order
 * matters, since the board needs the legend and the later steps look at the cells the board has
 * made. ReadLevelDirectory does this for a whole folder and gives each good level its number; the
 * remaining functions look up, describe or register the resulting set.
 */
#include "board/LevelFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/Level.h"
#include "board/LevelPlayability.h"
#include "chips/Chip.h"
#include "content/JsonFields.h"

namespace {

// Builds the records of the built-in legend. Fields not passed here, such as the block level and
// the colour, keep the defaults of SlotSettings.
LegendCell Cell(std::string chip, bool generator = false, std::string block = "") {
    LegendCell c;
    c.record.chip = std::move(chip);
    c.record.generator = generator;
    c.record.block_type = std::move(block);
    return c;
}

// Visible ASCII is shown in quotes, anything else as its byte value, so a space reads as "byte
// 0x20". The cast through unsigned char keeps a negative char from being sign-extended: 0xe9
// prints as e9, not ffffffe9.
std::string Quoted(char c) {
    if (c >= 0x21 && c < 0x7f) return std::string("'") + c + "'";
    std::ostringstream s;
    s << "byte 0x" << std::hex << (static_cast<unsigned>(static_cast<unsigned char>(c)));
    return s.str();
}

// Checks one legend entry and adds it to `legend`. An entry refused by one of the early returns is
// not added, so a board that uses its character gets an unknown character problem as well.
void ReadLegendEntry(const std::string& key, const nlohmann::json& value, const std::string& path,
                     const LevelFileRules& rules, std::map<char, LegendCell>& legend,
                     std::vector<LoadProblem>& problems) {
    const std::string where = "legend." + key;
    // The size counts bytes, so a single accented letter in UTF-8 is refused too. This matches the
    // board, whose rows are also read one byte per cell.
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) <= 0x20 ||
        static_cast<unsigned char>(key[0]) >= 0x7f) {
        problems.push_back({path, where, "a legend key must be one visible character"});
        return;
    }
    // The built-in characters keep one meaning in every level file. The check asks BuiltInLegend()
    // and not `legend`, which also holds the entries this file has added so far.
    if (BuiltInLegend().count(key[0])) {
        problems.push_back({path, where, "redefines a built-in character"});
        return;
    }
    if (!value.is_object()) {
        problems.push_back({path, where, "must be an object"});
        return;
    }
    JsonFields f(value, path, where, problems);
    f.RejectUnknown(
        {"generator", "chip", "color_id", "block_type", "block_level", "sugarDropSlot"});
    LegendCell cell;
    SlotSettings& r = cell.record;
    f.Bool("generator", r.generator, false);
    // An empty chip name is accepted as a cell without a named chip. With checkChipKinds false the
    // lookup is skipped, otherwise an unusable chip table would make each name look unknown.
    if (f.String("chip", r.chip, false) && !r.chip.empty() && rules.checkChipKinds &&
        !rules.chipKinds.count(r.chip))
        f.Problem(where + ".chip",
                  "unknown chip kind " + engine::json::Preview(nlohmann::json(r.chip)));
    f.Int("color_id", r.color_id, false, 0, Chip::colorCount);
    if (f.String("block_type", r.block_type, false) && !r.block_type.empty()) {
        // The mapped number is how many levels the kind has, and levels count from 0: "Block" with
        // 3 accepts 0 to 2. A kind with 1 accepts 0 alone and is read without an upper bound, so
        // that its own message can explain why.
        auto it = rules.blockTypes.find(r.block_type);
        if (it == rules.blockTypes.end())
            f.Problem(where + ".block_type",
                      "unknown block type " + engine::json::Preview(nlohmann::json(r.block_type)));
        else if (it->second == 1) {
            // A one-hit kind has no levels to choose from.
            if (f.Int("block_level", r.block_level, false, 0) && r.block_level != 0)
                f.Problem(where + ".block_level", "is " + std::to_string(r.block_level) + "; " +
                                                      r.block_type +
                                                      " has one level only (0: one hit breaks it)");
        } else
            f.Int("block_level", r.block_level, false, 0, it->second - 1);
    } else if (f.Has("block_level")) {
        // Reached when block_type did not read or is empty: a level means nothing without an
        // obstacle to apply it to.
        f.Problem(where + ".block_level", "is given without a block_type");
    }
    f.Bool("sugarDropSlot", r.sugarDropSlot, false);
    // New chips come out of a generator and drops leave through an exit:
    // moss over either would stop them.
    if (r.HasMoss() && r.generator)
        f.Problem(where + ".generator", "moss cannot lie on a generator cell");
    if (r.HasMoss() && r.sugarDropSlot)
        f.Problem(where + ".sugarDropSlot", "moss cannot lie on a drop exit");
    // Stored even if a field above had a problem. The level is refused anyway, and the board then
    // does not report the same character as unknown on top of it.
    legend[key[0]] = cell;
}

// Without a cell marked as a drop exit, the cells of the bottom row are the exits.
void PlaceDefaultDropExits(LevelProfile& p) {
    // One marked cell anywhere turns the default off for the whole board. If nothing is marked and
    // the bottom row is all holes, no exit is placed, and ReadGoals reports that for a "drops"
    // goal.
    auto& cells = *p.slots;
    if (std::any_of(cells.begin(), cells.end(), [](auto& c) { return c.sugarDropSlot; })) return;
    for (SlotSettings& c : cells)
        if (c.position.y == 0) c.sugarDropSlot = true;
}

// The goals list, checked against what the board offers them.
void ReadGoals(JsonFields& f, LevelProfile& p, bool boardRead) {
    // Without the field p.goals stays empty, which LevelProfile::HasGoal treats as the score
    // alone. A list that is present but empty is refused below.
    if (!f.Has("goals")) return;
    const nlohmann::json& list = f["goals"];
    if (!list.is_array() || list.empty()) {
        f.Problem("goals",
                  "must be a list of goals (\"score\", \"crates\", \"drops\", \"jelly\", "
                  "\"collect\", \"clear\")");
        return;
    }
    const auto& cells = *p.slots;
    // Asks whether at least one cell passes the test; it is false on an empty board.
    auto any = [&cells](auto test) { return std::any_of(cells.begin(), cells.end(), test); };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "goals[" + std::to_string(i) + "]";
        if (!list[i].is_string()) {
            f.Problem(where, "must be the name of a goal");
            continue;
        }
        const std::string goal = list[i].get<std::string>();
        if (goal != "score" && goal != "crates" && goal != "drops" && goal != "jelly" &&
            goal != "collect" && goal != "clear") {
            f.Problem(where, "unknown goal " + engine::json::Preview(nlohmann::json(goal)) +
                                 " (known: score, crates, drops, jelly, collect, clear)");
            continue;
        }
        // p.goals holds the goals accepted so far, so the second of two equal names is the one
        // reported.
        if (std::find(p.goals.begin(), p.goals.end(), goal) != p.goals.end()) {
            f.Problem(where, "the goal \"" + goal + "\" is listed twice");
            continue;
        }
        // Added before the board checks, so that duplicates are still found and ReadLevel can
        // still ask for the "collect" goal when the board could not be read.
        p.goals.push_back(goal);
        // With an unread board the cells may be missing or incomplete, and each check below could
        // blame the goal for a fault already reported elsewhere.
        if (!boardRead) continue;
        if (goal == "crates" && !any([](auto& c) { return c.HasCrate(); }))
            f.Problem(where,
                      "the \"crates\" goal needs crates (cells with a block_type) on the board");
        if (goal == "clear" && !any([](auto& c) { return c.HasMoss(); }))
            f.Problem(where,
                      "the \"clear\" goal needs moss (cells with block_type \"Moss\") on "
                      "the board");
        if (goal == "collect" && !f.Has("orders"))
            f.Problem(where, "the \"collect\" goal needs \"orders\" (colours and counts)");
        if (goal == "jelly" && !any([](auto& c) { return c.jelly > 0; }))
            f.Problem(where, "the \"jelly\" goal needs jelly (a \"jelly\" picture) on the board");
        if (goal == "drops") {
            if (!any([](auto& c) { return c.generator; }))
                f.Problem(where, "the \"drops\" goal needs a generator cell on the board");
            // Relies on PlaceDefaultDropExits having run, since an exit may come from the bottom
            // row and not from the legend.
            if (!any([](auto& c) { return c.sugarDropSlot; }))
                f.Problem(where,
                          "the \"drops\" goal needs a drop exit (a cell on the bottom row, or "
                          "one marked sugarDropSlot in the legend)");
            // The count is optional in the file and defaults to 0, so leaving it out with this
            // goal ends up here.
            if (p.targetSugarDropsCount < 1)
                f.Problem("targetSugarDropsCount", "must be 1 or more with the \"drops\" goal");
        }
    }
}

// The jelly picture lies over the board: a digit is that many coats on the
// cell under it, '.' none.
void ReadJelly(JsonFields& f, LevelProfile& p) {
    // Must run after the board has filled p.slots, because the coats are written into the cells
    // already there. A board without this field keeps its cells as they are.
    if (!f.Has("jelly")) return;
    const nlohmann::json& rows = f["jelly"];
    if (!rows.is_array() ||
        !std::all_of(rows.begin(), rows.end(), [](auto& r) { return r.is_string(); })) {
        f.Problem("jelly", "must be a list of rows of text, as the board");
        return;
    }
    const int rowCount = static_cast<int>(rows.size());
    // A wrong number of rows ends the reading, since the rows could no longer be matched to the
    // board. A row of the wrong width is skipped alone, and the others are still checked.
    if (rowCount != p.height) {
        f.Problem("jelly", "has " + std::to_string(rowCount) + " rows, height is " +
                               std::to_string(p.height));
        return;
    }
    for (int r = 0; r < rowCount; ++r) {
        const std::string row = rows[static_cast<std::size_t>(r)].get<std::string>();
        const std::string where = "jelly[" + std::to_string(r) + "]";
        if (static_cast<int>(row.size()) != p.width) {
            f.Problem(where, "has " + std::to_string(row.size()) + " cells, width is " +
                                 std::to_string(p.width));
            continue;
        }
        // Rows are written top first while y counts up from the bottom, the same mapping as for
        // the board: with height 9, row 0 is y 8 and row 8 is y 0.
        const int y = p.height - 1 - r;
        for (int x = 0; x < p.width; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            if (c == '.') continue;
            const std::string at = where + "[" + std::to_string(x) + "]";
            if (c < '0' || c > '9') {
                f.Problem(at, "unknown character " + Quoted(c) + " (known: '.', '1', '2')");
                continue;
            }
            const int coats = c - '0';
            // Digits outside 1 and 2 get this message instead of the unknown character one. '0' is
            // refused as well: a cell without jelly is written '.'.
            if (coats < 1 || coats > 2) {
                f.Problem(at, "jelly has 1 or 2 coats, is " + std::to_string(coats));
                continue;
            }
            auto cell = std::find_if(p.slots->begin(), p.slots->end(), [&](const SlotSettings& s) {
                return s.position == int2(x, y);
            });
            // Holes have no entry in p.slots, so a position that is not found there is a hole.
            if (cell == p.slots->end()) {
                f.Problem(at, "jelly on a hole at " + int2(x, y).ToString());
                continue;
            }
            cell->jelly = coats;
        }
    }
}

// "orders": [{"color": "red", "count": 20}, ...]; each colour once, and no
// more colours than the level plays with.
void ReadOrders(JsonFields& f, LevelProfile& p, const std::string& path,
                std::vector<LoadProblem>& problems) {
    if (!f.Has("orders")) return;
    const nlohmann::json& list = f["orders"];
    if (!list.is_array() || list.empty()) {
        f.Problem("orders", "must be a list of orders ({\"color\": \"red\", \"count\": 20})");
        return;
    }
    // Lets "Red" and "red" name the same colour. The lambda takes unsigned char because
    // std::tolower is undefined for negative values other than EOF.
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "orders[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
            f.Problem(where, "must be an object with \"color\" and \"count\"");
            continue;
        }
        JsonFields o(list[i], path, where, problems);
        o.RejectUnknown({"color", "count"});
        std::string name;
        ColourOrder order;
        // Read before the colour, so that a bad count is reported even when the colour is bad too
        // and the loop moves on.
        o.Int("count", order.count, true, 1);
        if (!o.String("color", name, true)) continue;
        // 0 is a valid colour id and the default of ColourOrder, so -1 has to stand for "no
        // match".
        order.color = -1;
        for (int id = 0; id < Chip::colorCount; ++id)
            if (lower(Chip::ColorName(id)) == lower(name)) order.color = id;
        if (order.color < 0) {
            o.Problem(where + ".color", "unknown colour " +
                                            engine::json::Preview(nlohmann::json(name)) +
                                            " (known: red, green, blue, yellow, purple, orange)");
            continue;
        }
        if (std::any_of(p.orders.begin(), p.orders.end(),
                        [&](const ColourOrder& c) { return c.color == order.color; })) {
            o.Problem(where + ".color", "the colour " + lower(name) + " is ordered twice");
            continue;
        }
        p.orders.push_back(order);
    }
    // Each accepted order has a different colour, so the size is the number of colours asked for:
    // four orders in a level with colorCount 3 are refused.
    if (static_cast<int>(p.orders.size()) > p.colorCount)
        f.Problem("orders", "orders " + std::to_string(p.orders.size()) +
                                " colours, the level has only " + std::to_string(p.colorCount));
}

// A level nests three deep (the file, the legend, one entry); its board has at
// most twelve rows of twelve characters.
const engine::json::Limits kLevelLimits{3, 256 * 1024, 1024, 1000};

// Declared ahead because ParseLevel and ReadLevelFile call it before its definition further down.
std::shared_ptr<LevelProfile> ReadLevel(const nlohmann::json& doc, const std::string& path,
                                        const LevelFileRules& rules,
                                        std::vector<LoadProblem>& problems);

}  // namespace

const std::map<char, LegendCell>& BuiltInLegend() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // ReadLevel takes a copy before adding a file's own entries.
    static const std::map<char, LegendCell> legend = [] {
        std::map<char, LegendCell> l;
        LegendCell hole;
        hole.hole = true;
        l['.'] = hole;
        // A real cell with no chip named, unlike '.', which leaves no cell at all.
        l['-'] = Cell("");
        l['o'] = Cell("SimpleChip");
        l['^'] = Cell("SimpleChip", true);
        l['#'] = Cell("", false, "Block");
        return l;
    }();
    return legend;
}

// Reads text already in memory; `path` labels the problems. Text that does not parse gives nullptr
// before any field is looked at.
std::shared_ptr<LevelProfile> ParseLevel(const std::string& text, const std::string& path,
                                         const LevelFileRules& rules,
                                         std::vector<LoadProblem>& problems) {
    nlohmann::json doc;
    if (!JsonFields::ParseText(text, path, doc, problems, kLevelLimits)) return nullptr;
    return ReadLevel(doc, path, rules, problems);
}

std::shared_ptr<LevelProfile> ReadLevelFile(const std::string& path, const LevelFileRules& rules,
                                            std::vector<LoadProblem>& problems) {
    nlohmann::json doc;
    if (!JsonFields::ParseFile(path, doc, problems, kLevelLimits)) return nullptr;
    return ReadLevel(doc, path, rules, problems);
}

namespace {

// Returns the finished profile, or nullptr if this call added even one problem. It goes on after
// most faults, so that one run can list as many of them as possible.
std::shared_ptr<LevelProfile> ReadLevel(const nlohmann::json& doc, const std::string& path,
                                        const LevelFileRules& rules,
                                        std::vector<LoadProblem>& problems) {
    // The list may already hold problems of other files, as ReadLevelDirectory passes the same one
    // each time. Comparing with this size tells whether this level added any: with 2 there at the
    // start, it is good only if there are still 2 at the end.
    const std::size_t before = problems.size();
    auto profile = std::make_shared<LevelProfile>();
    LevelProfile& p = *profile;
    JsonFields f(doc, path, "", problems);
    f.RejectUnknown({"levelID", "width", "height", "colorCount", "targetSugarDropsCount",
                     "firstStarScore", "secondStarScore", "thirdStarScore", "limit", "goals",
                     "sugarDropRate", "legend", "board", "jelly", "orders"});
    f.Int("levelID", p.levelID, false, 1, kMostLevels);
    bool sized = f.Int("width", p.width, true, 1, LevelProfile::maxSize);
    // The call stands before `&& sized` on purpose: the other way round, a bad width would
    // short-circuit it and the height would never be read or checked.
    sized = f.Int("height", p.height, true, 1, LevelProfile::maxSize) && sized;
    f.Int("colorCount", p.colorCount, true, kLeastColours, Chip::colorCount);
    f.Int("targetSugarDropsCount", p.targetSugarDropsCount, false, 0);
    bool first = f.Int("firstStarScore", p.firstStarScore, true, 0);
    bool second = f.Int("secondStarScore", p.secondStarScore, true, 0);
    bool third = f.Int("thirdStarScore", p.thirdStarScore, true, 0);
    // Compared only when both scores were read, since otherwise a default would be compared with a
    // value from the file. Equal scores are refused too: each star must cost more than the one
    // before.
    if (first && second && p.secondStarScore <= p.firstStarScore)
        f.Problem("secondStarScore", "must be above firstStarScore (" +
                                         std::to_string(p.firstStarScore) + "), is " +
                                         std::to_string(p.secondStarScore));
    if (second && third && p.thirdStarScore <= p.secondStarScore)
        f.Problem("thirdStarScore", "must be above secondStarScore (" +
                                        std::to_string(p.secondStarScore) + "), is " +
                                        std::to_string(p.thirdStarScore));
    f.Int("limit", p.limit, true, 1, kMostMoves);
    f.Float("sugarDropRate", p.sugarDropRate, false, 0, 1);

    // A copy, so that the entries of one file do not leak into the next.
    std::map<char, LegendCell> legend = BuiltInLegend();
    if (f.Has("legend")) {
        const nlohmann::json& l = f["legend"];
        if (!l.is_object())
            f.Problem("legend", "must be an object");
        else
            for (auto it = l.begin(); it != l.end(); ++it)
                ReadLegendEntry(it.key(), it.value(), path, rules, legend, problems);
    }

    bool boardRead = false;
    if (!f.Has("board")) {
        f.Problem("board", "is missing");
    } else if (const nlohmann::json& rows = f["board"];
               !rows.is_array() ||
               !std::all_of(rows.begin(), rows.end(), [](auto& r) { return r.is_string(); })) {
        f.Problem("board", "must be a list of rows of text");
    } else if (sized) {
        // Reached only with a usable width and height. A wrong row count is reported, then the
        // rows that fit are still read, so that their faults show up in the same run.
        const int rowCount = static_cast<int>(rows.size());
        if (rowCount != p.height)
            f.Problem("board", "has " + std::to_string(rowCount) + " rows, height is " +
                                   std::to_string(p.height));
        // Each unknown character is reported once per level, at the first place it is met, which
        // is the lowest row that has it. Otherwise one missing legend entry could give a problem
        // for each cell.
        std::set<char> reported;
        // Cells are listed bottom row first, left to right.
        for (int r = std::min(rowCount, p.height) - 1; r >= 0; --r) {
            const std::string row = rows[static_cast<std::size_t>(r)].get<std::string>();
            const std::string where = "board[" + std::to_string(r) + "]";
            const int y = p.height - 1 - r;
            // A row too long or too short is reported, and the loop below then reads only the part
            // that lies within both the row and the width.
            if (static_cast<int>(row.size()) > p.width)
                f.Problem(where, "cell " + int2(p.width, y).ToString() +
                                     " lies outside the board of width " + std::to_string(p.width));
            else if (static_cast<int>(row.size()) < p.width)
                f.Problem(where, "has " + std::to_string(row.size()) + " cells, width is " +
                                     std::to_string(p.width));
            for (int x = 0; x < std::min(static_cast<int>(row.size()), p.width); ++x) {
                char c = row[static_cast<std::size_t>(x)];
                auto it = legend.find(c);
                if (it == legend.end()) {
                    if (reported.insert(c).second)
                        f.Problem(where + "[" + std::to_string(x) + "]",
                                  "unknown character " + Quoted(c));
                    continue;
                }
                // A hole adds nothing to p.slots, so later code knows it by its absence.
                if (it->second.hole) continue;
                // Copied, because the legend record is shared by all cells with this character and
                // each cell needs its own position.
                SlotSettings s = it->second.record;
                s.position = int2(x, y);
                p.slots->push_back(s);
            }
        }
        // Said only when nothing else is wrong: a board made up of unknown characters also ends up
        // without cells, but that has already been reported.
        if (p.slots->empty() && problems.size() == before) f.Problem("board", "has no cells");
        // Problems from earlier fields count here too, not just those of the board. A bad star
        // score therefore also skips the jelly and the goals' board checks.
        boardRead = problems.size() == before;
    }
    if (boardRead) {
        // Runs before ReadGoals, which looks for exits.
        PlaceDefaultDropExits(p);
        const std::size_t beforeJelly = problems.size();
        ReadJelly(f, p);
        // Faulty jelly may leave the cells without coats, and the "jelly" goal would then be
        // blamed for it.
        boardRead = problems.size() == beforeJelly;
    }
    ReadOrders(f, p, path, problems);
    ReadGoals(f, p, boardRead);
    // Needs both lists, so it comes after ReadOrders and ReadGoals. A file with orders but no
    // goals field is caught as well, because empty goals mean the score alone.
    if (!p.orders.empty() && !p.HasGoal("collect"))
        f.Problem("orders", "are given without the \"collect\" goal");

    // CheckPlayable expects fields within their bounds, so it is asked only of a level with no
    // problems so far. It may add its own, hence the second comparison.
    if (problems.size() == before) CheckPlayable(p, path, problems);
    if (problems.size() != before) return nullptr;
    return profile;
}

}  // namespace

// A folder that cannot be opened gives an empty list, as the error goes into `ec`. The extension
// must match exactly, so "a.JSON" is not listed.
std::vector<std::string> ListLevelFiles(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    // Every entry named *.json, whatever it is: one that is no readable file
    // must be reported, not skipped in silence.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    // The directory iterator promises no order. Names compare as text, so "level10.json" comes
    // before "level2.json"; this order decides the place, and so the number, of files without an
    // id.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return std::filesystem::path(a).filename() < std::filesystem::path(b).filename();
    });
    return files;
}

LevelSet ReadLevelDirectory(const std::string& dir, const LevelFileRules& rules) {
    LevelSet set;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        set.problems.push_back({dir, "folder", "is not a readable folder"});
        return set;
    }
    set.files = ListLevelFiles(dir);
    if (set.files.empty()) set.problems.push_back({dir, "folder", "holds no level files"});
    // Maps each number in use to the first file that took it. Files that failed to read do not
    // enter it.
    std::map<int, std::string> taken;
    for (std::size_t i = 0; i < set.files.size(); ++i) {
        const std::string& file = set.files[i];
        auto profile = ReadLevelFile(file, rules, set.problems);
        if (profile) {
            // A level keeps its number (and with it the player's progress)
            // whatever else the folder holds; a file without an id takes its place.
            profile->level = profile->levelID > 0 ? profile->levelID : static_cast<int>(i) + 1;
            // emplace leaves an existing entry alone, so `at` points to the earlier file. For
            // example, the fifth file without an id asks for 5 and is left out if an earlier file
            // has levelID 5.
            auto [at, fresh] = taken.emplace(profile->level, file);
            if (!fresh) {
                set.problems.push_back({file, "levelID",
                                        "level " + std::to_string(profile->level) + " is already " +
                                            std::filesystem::path(at->second).filename().string() +
                                            "; this file is left out"});
                profile = nullptr;
            }
        }
        // Pushed even when it is null, so that files and profiles keep the same length and one
        // index serves both.
        set.profiles.push_back(profile);
    }
    return set;
}

std::vector<int> LevelSet::Numbers() const {
    std::vector<int> numbers;
    for (const auto& p : profiles)
        if (p) numbers.push_back(p->level);
    // Profiles stand in file name order, which need not be number order, and NoSuchLevel finds its
    // runs only in ascending numbers.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Null profiles are skipped. ReadLevelDirectory lets each number in once, so in a set it made the
// first match is the only one.
int LevelSet::IndexOf(int level) const {
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i] && profiles[i]->level == level) return static_cast<int>(i);
    return -1;
}

std::string NoSuchLevel(int level, const std::vector<int>& numbers) {
    std::string text = "there is no level " + std::to_string(level);
    if (numbers.empty()) return text + " (there are no levels)";
    // The levels there are, as runs: "1 to 49, 51 to 105".
    std::string runs;
    // Each pass takes one run from i to j and goes on after it. For 1, 2, 3, 5 the first pass
    // stops at j = 2 and writes "1 to 3", the second starts at i = 3 and writes "5", which gives
    // "1 to 3, 5".
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!runs.empty()) runs += ", ";
        runs += std::to_string(numbers[i]);
        if (j > i) runs += " to " + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text + " (the levels are " + runs + ")";
}

void RegisterLevels(engine::Scene& scene, const LevelSet& set) {
    engine::GameObject* parent = scene.CreateObject("Levels");
    for (std::size_t i = 0; i < set.files.size(); ++i) {
        std::string name = std::filesystem::path(set.files[i]).stem().string();
        engine::GameObject* o = scene.CreateObject(name, parent);
        // The bounds check covers a set whose profiles are fewer than its files. A file without a
        // profile gets its object but no Level.
        if (i < set.profiles.size() && set.profiles[i]) o->AddComponent<Level>(set.profiles[i]);
    }
    // The registry keeps the profiles; the objects have served their purpose.
    scene.Destroy(parent);
}
