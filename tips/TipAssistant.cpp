#include "tips/TipAssistant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/ProjectParameters.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "map/ProfileAssistant.h"
#include "map/UserProfileUtils.h"
#include "session/SessionAssistant.h"
#include "ui/AndroidBackButton.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

TipAssistant* TipAssistant::main = nullptr;

namespace {

constexpr double kGlideSeconds = 1.0;

// The tip of a bomb kind made by a match, or none.
const char* BombTip(const std::string& kind) {
    if (kind == "CrossBomb") return "line_bomb";
    if (kind == "SimpleBomb") return "area_bomb";
    if (kind == "ColorBomb") return "colour_bomb";
    return nullptr;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void TipAssistant::Awake() {
    main = this;
    SessionAssistant::onBombMade +=
        [self = engine::Ref<TipAssistant>(this)](const std::string& kind) {
            if (const char* id = BombTip(kind); id && self) self->Due(id);
        };
    if (card.button)
        card.button->onClick += [self = engine::Ref<TipAssistant>(this)] {
            if (self) self->Dismiss();
        };
    SetText(card.title, list.title);
    SetText(card.titleShadow, list.title);
    SetText(card.dismiss, list.dismiss);
}

void TipAssistant::OnDestroy() {
    if (!showing_.empty()) Close();
    if (main == this) main = nullptr;
}

void TipAssistant::Due(const std::string& id) {
    if (!list.Find(id) || id == showing_) return;
    if (ProfileAssistant::main && ProfileAssistant::main->local_profile.HasSeenTip(id)) return;
    if (std::find(due_.begin(), due_.end(), id) == due_.end()) due_.push_back(id);
}

bool TipAssistant::BoardInPlay() const {
    const SessionAssistant* session = SessionAssistant::main;
    return session && session->isPlaying && !session->reachedTheTarget && GameCamera::main &&
           GameCamera::main->playing && UIAssistant::main &&
           UIAssistant::main->GetCurrentPage() == "Field" && CPanel::uiAnimation == 0;
}

void TipAssistant::Update() {
    if (!showing_.empty()) {
        // The level was left under the card (a debug command): it was not read.
        if (!SessionAssistant::main || !SessionAssistant::main->isPlaying) {
            Close();
            return;
        }
        // A page shown meanwhile (the pause page on the way back) may have set it.
        engine::Time::setTimeScale(0);
        // The screen may change size under the card: the board moves, the window follows.
        if (showing_ == "drops") ClearTheDrop();
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Dismiss();
        return;
    }
    // A new board: what its level shows that is new is asked for once it is in view.
    if (Slot::folder.get() != checkedBoard_.get()) {
        due_.clear();
        awaitingDrop_ = false;
        if (!BoardInPlay() || !LevelProfile::main) {
            inPlaySince_ = -1;
            return;
        }
        // The camera glides the board in on real time, in under a second.
        if (inPlaySince_ < 0) inPlaySince_ = engine::Time::unscaledTime();
        if (engine::Time::unscaledTime() < inPlaySince_ + kGlideSeconds) return;
        inPlaySince_ = -1;
        checkedBoard_ = Slot::folder;
        const LevelProfile& level = *LevelProfile::main;
        const auto& cells = *level.slots;
        auto any = [&cells](auto&& test) { return std::any_of(cells.begin(), cells.end(), test); };
        if (any([](const SlotSettings& s) { return s.HasCrate(); })) Due("crates");
        // A crate's level is the hits it takes beyond the first; each looks different.
        if (any([](const SlotSettings& s) { return s.HasCrate() && s.block_level == 1; }))
            Due("strong_crates");
        if (any([](const SlotSettings& s) { return s.HasCrate() && s.block_level >= 2; }))
            Due("locked_crates");
        if (any([](const SlotSettings& s) { return s.chip == "Stone"; })) Due("stones");
        if (any([](const SlotSettings& s) { return s.jelly > 0; })) Due("jelly");
        if (any([](const SlotSettings& s) { return s.HasMoss(); })) Due("moss");
        if (level.HasGoal("collect")) Due("collect");
        if (level.Pieces() > 1) Due("islands");
        // Jelly under a crate waits for the crate: a player who matches beside it sees no coat go.
        if (any([](const SlotSettings& s) { return s.jelly > 0 && s.block_type == "Block"; }))
            Due("crate_jelly");
        // Generators release drops only for the goal; a level may also start with some.
        // Either way the card waits for a drop the player can see.
        awaitingDrop_ =
            (level.HasGoal("drops") ||
             std::any_of(cells.begin(), cells.end(),
                         [](const SlotSettings& s) { return s.chip == "Sugar"; })) &&
            !(ProfileAssistant::main && ProfileAssistant::main->local_profile.HasSeenTip("drops"));
    }
    if (awaitingDrop_ && DropInView()) {
        awaitingDrop_ = false;
        Due("drops");
    }
    if (due_.empty() || !BoardInPlay()) return;
    const std::string id = due_.front();
    due_.erase(due_.begin());
    if (const Tip* tip = list.Find(id)) Show(*tip);
}

const Chip* TipAssistant::DropInView() {
    // A new drop enters beyond its generator's cell: it is on the board once its
    // centre is within the span of the cells' centres, so at least half of it shows.
    const std::optional<Slot::Span> span = Slot::CentreSpan();
    if (!span) return nullptr;
    const auto [left, bottom, right, top] = *span;
    constexpr float kSlack = 1e-4f;
    for (Slot* s : Slot::AllLive()) {
        const Chip* c = s->chip();
        if (!c || c->chipType != "Sugar") continue;
        const engine::Vector3 p = c->transform().position();
        if (p.x >= left - kSlack && p.x <= right + kSlack && p.y >= bottom - kSlack &&
            p.y <= top + kSlack)
            return c;
    }
    return nullptr;
}

void TipAssistant::ClearTheDrop() {
    const Chip* drop = DropInView();
    if (!drop || !GameCamera::cam) {
        CentreWindow(card);
        return;
    }
    const engine::Vector3 at = drop->transform().position();
    const float half = ProjectParameters::Current().slot_offset / 2;
    const engine::Vector3 centre = GameCamera::cam->WorldToScreenPoint(at);
    const engine::Vector3 edge =
        GameCamera::cam->WorldToScreenPoint(at + engine::Vector3{half, 0, 0});
    KeepClearOf(card, {centre.x, centre.y}, std::abs(edge.x - centre.x));
}

void TipAssistant::Show(const Tip& tip) {
    showing_ = tip.id;
    engine::Log::Message("First-time card: " + tip.id);
    SetText(card.text, tip.text);
    if (card.picture) card.picture->sprite = tip.picture;
    // Placed before the card wakes, so that the window fits its room from the first frame.
    if (tip.id == "drops")
        ClearTheDrop();
    else
        CentreWindow(card);
    if (card.root) card.root->SetActive(true);
    SessionAssistant::main->onHold = true;
    SessionAssistant::main->EndHint();
    savedTimeScale_ = engine::Time::timeScale();
    engine::Time::setTimeScale(0);
    AndroidBackButton::keyTakenUntil = std::numeric_limits<std::int64_t>::max();
}

void TipAssistant::Dismiss() {
    if (showing_.empty()) return;
    if (ProfileAssistant::main) {
        ProfileAssistant::main->local_profile.SetTipSeen(showing_);
        UserProfileUtils::WriteProfileOnDevice(ProfileAssistant::main->local_profile);
    }
    Close();
}

void TipAssistant::Close() {
    showing_.clear();
    if (card.root) card.root->SetActive(false);
    if (SessionAssistant::main) SessionAssistant::main->onHold = false;
    // Game time goes on as the page on screen wants it.
    float scale = savedTimeScale_;
    if (UIAssistant::main)
        if (const auto* page = UIAssistant::main->FindPage(UIAssistant::main->GetCurrentPage());
            page && page->setTimeScale)
            scale = page->timeScale;
    engine::Time::setTimeScale(scale);
    // The key that closed the card is not also a press of a back button beneath.
    AndroidBackButton::keyTakenUntil = engine::Time::frameCount();
}
