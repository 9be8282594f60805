/*
 * Polls the session's picked booster and the profile's stock every frame and redraws the bar only
 * when either differs from what was last shown. Update handles the back key first, then Show
 * compares and redraws; OnEnable spoils the remembered pick to force a redraw. Separately,
 * ShowBoosterUsed hangs on the session's static event and needs no bar.
 */
#include "ui/BoosterBar.h"

#include <algorithm>
#include <string>

#include "board/Slot.h"
#include "chips/ParticleEffect.h"
#include "content/AudioAssistant.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "map/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "ui/AndroidBackButton.h"
#include "ui/DinaLabel.h"
#include "ui/SelectedBoosterIcon.h"

namespace {

// A booster out of stock shows faded.
constexpr float kEmptyAlpha = 0.4f;

// Zero without a profile, so the buttons then show as out of stock.
int InHand(Booster b) {
    return ProfileAssistant::main ? ProfileAssistant::main->local_profile.BoosterCount(b) : 0;
}

// The pick as a BoosterIndex value, or -1 when there is no session or nothing is picked.
int Pick() {
    const SessionAssistant* s = SessionAssistant::main;
    return s && s->selectedBooster ? static_cast<int>(BoosterIndex(*s->selectedBooster)) : -1;
}

}  // namespace

const char* BoosterBar::Instruction(Booster b) {
    switch (b) {
        case Booster::Hammer:
            return "Tap a chip or an obstacle";
        case Booster::FreeSwap:
            return "Swap two neighbours, match or not";
        case Booster::ExtraMoves:
            break;
    }
    return "";
}

void BoosterBar::Awake() {
    // One list for the whole run: a later game's bar must not be reached by this one.
    static bool listening = false;
    if (!listening) {
        listening = true;
        // A free function, so the subscription holds no pointer to a bar that may be destroyed.
        SessionAssistant::onBoosterUsed += &ShowBoosterUsed;
    }
}

void BoosterBar::OnEnable() {
    // -2 matches neither "none" (-1) nor an index, so Show cannot return early.
    shownPick_ = -2;
    Show();
}

void BoosterBar::Update() {
    SessionAssistant* s = SessionAssistant::main;
    if (s && s->selectedBooster) {
        // The key is ours while a booster is picked: it lets the booster go
        // instead of pausing the level.
        const std::int64_t frame = engine::Time::frameCount();
        // Reaching one frame ahead covers back buttons that update before this bar in the next
        // frame. The max keeps a longer claim, such as that of an open card, from being cut short.
        AndroidBackButton::keyTakenUntil = std::max(AndroidBackButton::keyTakenUntil, frame + 1);
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) s->SelectBooster(std::nullopt);
    }
    // Comes after the key, so that a change of pick shows in the same frame.
    Show();
}

void BoosterBar::Show() {
    std::array<int, 3> counts{};
    for (Booster b : kBoosters) counts[BoosterIndex(b)] = InHand(b);
    const int pick = Pick();
    if (counts == shownCounts_ && pick == shownPick_) return;
    shownCounts_ = counts;
    shownPick_ = pick;
    for (Entry& e : entries) {
        const int n = counts[BoosterIndex(e.booster)];
        for (engine::Text* t : {e.count.get(), e.countShadow.get()})
            if (t) t->text = std::to_string(n);
        if (engine::GameObject* ring = e.ring.get())
            ring->SetActive(pick == static_cast<int>(BoosterIndex(e.booster)));
        if (engine::Image* icon = e.icon.get()) icon->color.a = n > 0 ? 1.0f : kEmptyAlpha;
    }
    // Uses the pick as a position in kBoosters, so BoosterIndex must follow the order of that
    // list.
    const char* line = pick >= 0 ? Instruction(kBoosters[static_cast<std::size_t>(pick)]) : "";
    for (auto& t : instructions)
        if (t) t->text = line;
    for (auto& ref : selected) {
        engine::GameObject* shown = ref.get();
        if (!shown) continue;
        // Read before SetActive, which would hide whether the object was already in view.
        const bool wasShown = shown->activeSelf();
        // Coming into view the icon and the name refresh themselves; one
        // picked in place of another is refreshed here.
        shown->SetActive(pick >= 0);
        if (pick < 0 || !wasShown) continue;
        for (SelectedBoosterIcon* icon : shown->GetComponentsInChildren<SelectedBoosterIcon>())
            icon->Refresh();
        for (DinaLabel* label : shown->GetComponentsInChildren<DinaLabel>()) label->UpdateLabel();
    }
}

void ShowBoosterUsed(Booster b, Slot* cell) {
    switch (b) {
        case Booster::Hammer:
            AudioAssistant::Shot("Hammer");
            break;
        case Booster::FreeSwap:
            AudioAssistant::Shot("FreeSwap");
            break;
        case Booster::ExtraMoves:
            AudioAssistant::Shot("ExtraMoves");
            break;
    }
    // Without a cell there is no place for an effect, and the sound alone plays.
    if (!cell || !ContentAssistant::main) return;
    const engine::Vector3 at = cell->transform().position();
    ContentAssistant::main->GetItem(b == Booster::Hammer ? "HammerBlow" : "FreeSwapSparkle", at);
    if (b == Booster::Hammer) ParticleEffect::Burst("BlockCrushEffect", at, engine::Color::white());
}
