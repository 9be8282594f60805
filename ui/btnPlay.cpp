/*
 * Switches the start screen's objects on and off when Invoke receives one of three operation
 * names.
 */
#include "ui/btnPlay.h"

bool btnPlay::isMap = false;

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    // An unset reference is skipped, so a layout may leave some out.
    if (o) o->SetActive(on);
}
}  // namespace

void btnPlay::checka() {
    SetActive(Start1, false);
}

void btnPlay::OnClick() {
    SetActive(Start1, false);
    SetActive(exitBtnLvlMap, true);
}

void btnPlay::onBackBtnClick() {
    SetActive(exitPopup, true);
    SetActive(playBtnCanvas, false);
}

// Returns false for an unknown name, changing nothing.
bool btnPlay::Invoke(std::string_view operation, const std::any&) {
    if (operation == "checka")
        checka();
    else if (operation == "OnClick")
        OnClick();
    else if (operation == "onBackBtnClick")
        onBackBtnClick();
    else
        return false;
    return true;
}
