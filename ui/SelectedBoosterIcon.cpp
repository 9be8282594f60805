/*
 * Looks up the current value of a label word in a list of names and shows the icon at the same
 * index.
 */
#include "ui/SelectedBoosterIcon.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/DinaLabel.h"

void SelectedBoosterIcon::Awake() {
    image = GetComponent<engine::Image>();
}

void SelectedBoosterIcon::OnEnable() {
    Refresh();
}

void SelectedBoosterIcon::Refresh() {
    // The words must be set up before one is looked up, and this may run before anything else has
    // done so.
    if (!DinaLabel::initialized) DinaLabel::Initialize();
    std::optional<std::string> name = DinaLabel::WordValue("BoosterSelectedName");
    if (!name) return;
    engine::Log::Message("Refresh " + *name);
    // Stops at the end of the shorter list, so lists of unequal length are not read past their
    // end.
    for (std::size_t i = 0; i < names.size() && i < icons.size(); ++i)
        if (names[i] == *name) {
            if (image) image->sprite = icons[i];
            return;
        }
}
