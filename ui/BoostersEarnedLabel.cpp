/*
 * Builds the win page's line from the session's earned counts each time the label is enabled;
 * later changes to the counts don't show until it is enabled again.
 */
#include "ui/BoostersEarnedLabel.h"

#include <vector>

#include "engine/GameObject.h"
#include "map/Booster.h"
#include "session/SessionAssistant.h"

std::string BoostersEarnedLabel::Line(const std::array<int, 3>& earned) {
    std::vector<std::string> parts;
    for (Booster b : kBoosters) {
        const int n = earned[BoosterIndex(b)];
        if (n <= 0) continue;
        std::string name(BoosterName(b));
        // Shifts a capital to lower case ('H' to 'h'), so the name must start with A to Z;
        // ExtraMoves is left as it is.
        if (b != Booster::ExtraMoves) name[0] = static_cast<char>(name[0] - 'A' + 'a');
        parts.push_back(n == 1 ? (b == Booster::ExtraMoves ? name : "a " + name)
                               : std::to_string(n) + " x " + name);
    }
    if (parts.empty()) return "";
    std::string line = "Earned: ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Of three parts, the second follows a comma and the last " and "; of two, just " and ".
        if (i > 0) line += i + 1 == parts.size() ? " and " : ", ";
        line += parts[i];
    }
    return line;
}

void BoostersEarnedLabel::Awake() {
    text = GetComponent<engine::Text>();
}

void BoostersEarnedLabel::OnEnable() {
    engine::Text* t = text.get();
    if (!t) return;
    const SessionAssistant* s = SessionAssistant::main;
    std::array<int, 3> earned{};
    if (s)
        for (std::size_t k = 0; k < earned.size(); ++k) earned[k] = s->boostersEarned[k];
    t->text = Line(earned);
}
