#include "content/ParameterFile.h"

#include "content/JsonFields.h"

bool LoadProjectParameters(const std::string& path, ProjectParameters& p,
                           std::vector<LoadProblem>& problems) {
    nlohmann::json doc;
    if (!JsonFields::ParseFile(path, doc, problems)) return false;
    JsonFields f(doc, path, "", problems);
    f.RejectUnknown({"square_combination", "chip_acceleration", "chip_max_velocity",
                     "swap_duration", "slot_offset", "music_volume_max"});
    f.Bool("square_combination", p.square_combination, false);
    f.Float("chip_acceleration", p.chip_acceleration, false, 0, 1000);
    f.Float("chip_max_velocity", p.chip_max_velocity, false, 0, 1000);
    f.Float("swap_duration", p.swap_duration, false, 0, 10);
    f.Float("slot_offset", p.slot_offset, false, 0, 100);
    // A volume ceiling of 0 is a silent game, not a broken one.
    f.Float("music_volume_max", p.music_volume_max, false, 0, 1, true);
    return f.problemCount() == 0;
}
