/*
 * Shows the preferences' notice on a line that is active only while there is one. AddStoreNotice
 * builds the line, Start finds its parts by name, and Update rewrites them when the notice
 * changes. The component sits on the outer box, so hiding the line does not stop it.
 */
#include "ui/StoreNotice.h"

#include "engine/Prefs.h"
#include "ui/TextWrap.h"
#include "ui/UiKit.h"

namespace {
constexpr float kWidth = 680;
}

void StoreNotice::Start() {
    engine::GameObject* line = gameObject()->Find("Line");
    if (!line) return;
    line_ = line;
    if (engine::GameObject* o = line->Find("Text/Text")) text_ = o->GetComponent<engine::Text>();
    if (engine::GameObject* o = line->Find("Text/Shadow"))
        shadow_ = o->GetComponent<engine::Text>();
    Update();
}

void StoreNotice::Update() {
    const std::string& notice = engine::Prefs::Shared().notice();
    // Without decided_, an empty first notice would equal the empty shown_ and the line's state
    // would never be set.
    if (decided_ && notice == shown_) return;
    decided_ = true;
    shown_.assign(notice);
    const std::string lines =
        TextWrap::Wrap(notice, kWidth, uikit::kCaptionSize, engine::FontStyle::Normal);
    if (text_) text_->text = lines;
    if (shadow_) shadow_->text = lines;
    if (line_) line_->SetActive(!notice.empty());
}

namespace panels {

void AddStoreNotice(engine::GameObject* parent) {
    using namespace uikit;
    // The box leaves 10 units on each side of the wrapped text.
    engine::GameObject* box = Element(parent, "StoreNotice", {0.5f, 0}, {0, 50}, {kWidth + 20, 80});
    box->AddComponent<StoreNotice>();
    engine::GameObject* strip = Filling(box, "Line");
    AddImage(strip, {}, kDim)->raycastTarget = false;
    Label(strip, "Text", "", {0, 0}, kCaptionSize, kOnColour, false, kWidth);
    strip->SetActive(false);
}

}  // namespace panels
