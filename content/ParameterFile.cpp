#include "content/ParameterFile.h"

#include "content/JsonFields.h"

bool LoadProjectParameters(const std::string& path, ProjectParameters& p,
                           std::vector<LoadProblem>& problems) {
    nlohmann::json doc;
    if (!JsonFields::ParseFile(path, doc, problems, {1, 64 * 1024, 256, 100})) return false;
    JsonFields f(doc, path, "", problems);
    f.RejectUnknown({"square_combination", "chip_acceleration", "chip_max_velocity",
                     "swap_duration", "slot_offset", "music_volume_max", "bonus_bomb_limit"});
    f.Bool("square_combination", p.square_combination, false);
    // Lower bounds keep a chip from taking minutes to fall one cell.
    f.Float("chip_acceleration", p.chip_acceleration, false, 1, 1000, true);
    f.Float("chip_max_velocity", p.chip_max_velocity, false, 0.5f, 1000, true);
    f.Float("swap_duration", p.swap_duration, false, 0.01f, 10, true);
    f.Float("slot_offset", p.slot_offset, false, 0.05f, 100, true);
    f.Int("bonus_bomb_limit", p.bonus_bomb_limit, false, 0, 1000);
    // A volume ceiling of 0 is a silent game, not a broken one.
    f.Float("music_volume_max", p.music_volume_max, false, 0, 1, true);
    return f.problemCount() == 0;
}
