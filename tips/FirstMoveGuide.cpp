#include "tips/FirstMoveGuide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/ProjectParameters.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "map/ProfileAssistant.h"
#include "map/UserProfileUtils.h"
#include "session/SessionAssistant.h"
#include "tips/TipAssistant.h"
#include "ui/CPanel.h"
#include "ui/GoalsBanner.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

FirstMoveGuide* FirstMoveGuide::main = nullptr;

namespace {

// Over the chips, the crates and the score bubbles: the dim, then the hand and its line.
constexpr int kDimOrder = 42;
constexpr int kHandOrder = 44;
constexpr int kCaptionOrder = 45;
// The camera glides the board in on real time, in under a second.
constexpr double kGlideSeconds = 1.0;
// One swap of the hand: rest, slide over, rest, and back to the start unseen.
constexpr double kCycle = 1.8;

float Ease(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

std::string FirstMoveGuide::SeenId(int level) {
    return "first_move_" + std::to_string(level);
}

const Move* FirstMoveGuide::Shown() const {
    return hand_ ? &move_ : nullptr;
}

void FirstMoveGuide::Awake() {
    main = this;
}

void FirstMoveGuide::OnDestroy() {
    Clear();
    if (main == this) main = nullptr;
}

bool FirstMoveGuide::Due() const {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || level->level < 1 || level->level > lastGuidedLevel) return false;
    return !(ProfileAssistant::main &&
             ProfileAssistant::main->local_profile.HasSeenTip(SeenId(level->level)));
}

void FirstMoveGuide::Update() {
    SessionAssistant* session = SessionAssistant::main;
    if (hand_) {
        // The level was left, or restarted: its guide goes with it.
        if (!session || !session->isPlaying || Slot::folder.get() != board_.get()) {
            Clear();
            return;
        }
        if (session->movesCount < movesBefore_) {
            if (ProfileAssistant::main) {
                ProfileAssistant::main->local_profile.SetTipSeen(SeenId(level_));
                UserProfileUtils::WriteProfileOnDevice(ProfileAssistant::main->local_profile);
            }
            Clear();
            return;
        }
        Follow();
        return;
    }
    if (Slot::folder.get() == board_.get()) return;
    // A new board: once it is in view and quiet, and no card is open over it.
    const bool inPlay = session && session->isPlaying && !session->reachedTheTarget &&
                        GameCamera::main && GameCamera::main->playing && UIAssistant::main &&
                        UIAssistant::main->GetCurrentPage() == "Field" &&
                        CPanel::uiAnimation == 0 &&
                        !(GoalsBanner::main && GoalsBanner::main->Showing());
    if (!inPlay) {
        inPlaySince_ = -1;
        return;
    }
    if (inPlaySince_ < 0) inPlaySince_ = engine::Time::unscaledTime();
    if (engine::Time::unscaledTime() < inPlaySince_ + kGlideSeconds) return;
    if (TipAssistant::main && !TipAssistant::main->Showing().empty()) return;
    if (!session->CanIWait() || !Chip::busyList.empty()) return;
    inPlaySince_ = -1;
    board_ = Slot::folder;
    if (!Due()) return;
    std::vector<Move> moves = session->FindMoves();
    // Only a move that makes a match shows what the game is about.
    auto it = std::find_if(moves.begin(), moves.end(),
                           [](const Move& m) { return m.solution.has_value(); });
    if (it == moves.end()) return;
    Show(*it);
}

void FirstMoveGuide::Show(const Move& move) {
    engine::GameObject* folder = Slot::folder.get();
    SessionAssistant* session = SessionAssistant::main;
    if (!folder || !session) return;
    move_ = move;
    level_ = LevelProfile::main->level;
    movesBefore_ = session->movesCount;
    since_ = engine::Time::unscaledTime();
    session->guidedMove = move;
    session->EndHint();
    engine::Log::Message("First move shown: (" + std::to_string(move.from.x) + ", " +
                         std::to_string(move.from.y) + ") with (" + std::to_string(move.to.x) +
                         ", " + std::to_string(move.to.y) + ")");

    engine::Scene& scene = folder->scene();
    engine::GameObject* overlay = scene.CreateObject("FirstMove", folder);
    overlay_ = overlay;
    float top = -std::numeric_limits<float>::infinity(), bottom = -top;
    float left = bottom, right = top;
    for (Slot* s : Slot::AllLive()) {
        const engine::Vector3 p = s->transform().localPosition;
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        if (s->coord == move.from || s->coord == move.to) continue;
        engine::GameObject* dim = scene.CreateObject("Dim", overlay);
        dim->transform().localPosition = p;
        auto* sprite = dim->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = "dim";
        sprite->color = {0.02f, 0.03f, 0.1f, 0.7f};
        sprite->sortingOrder = kDimOrder;
    }
    engine::GameObject* hand = scene.CreateObject("Hand", overlay);
    auto* sprite = hand->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "hand";
    sprite->sortingOrder = kHandOrder;
    sprite->clipped = false;
    hand_ = hand;

    // The line goes over the half of the board away from the move.
    const float cell = ProjectParameters::Current().slot_offset;
    const float moveY = Slot::GetSlot(move.from)->transform().localPosition.y;
    const bool below = moveY > (top + bottom) / 2;
    engine::GameObject* line = scene.CreateObject("Caption", overlay);
    line->transform().localPosition = {(left + right) / 2,
                                       below ? bottom + cell * 0.6f : top - cell * 0.6f, 0};
    auto* text = line->AddComponent<engine::TextMesh>();
    text->text = caption;
    text->fontSize = 32;
    text->characterSize = 0.55f;
    text->fontStyle = engine::FontStyle::Bold;
    text->sortingOrder = kCaptionOrder;
    text->clipped = false;
    text->outlineColor = {0.05f, 0.05f, 0.2f, 1};
    Follow();
}

void FirstMoveGuide::Follow() {
    engine::GameObject* hand = hand_.get();
    Slot* from = Slot::GetSlot(move_.from);
    Slot* to = Slot::GetSlot(move_.to);
    if (!hand || !from || !to) return;
    const float t = static_cast<float>(std::fmod(engine::Time::unscaledTime() - since_, kCycle));
    // Rest on the first chip, slide onto the second, rest, fade.
    const float slide = Ease(std::clamp((t - 0.35f) / 0.6f, 0.0f, 1.0f));
    const engine::Vector3 a = from->transform().localPosition;
    const engine::Vector3 b = to->transform().localPosition;
    // The fingertip sits a little below the chip's centre, the hand hanging under it.
    const float tip = ProjectParameters::Current().slot_offset * 0.15f;
    hand->transform().localPosition = a + (b - a) * slide + engine::Vector3{0, -tip, 0};
    // Drawn a size larger than the art, so the hand reads at a glance; it presses in first.
    const float press = 1.3f * (t < 0.35f ? 0.92f + 0.08f * (t / 0.35f) : 1.0f);
    hand->transform().localScale = {press, press, 1};
    if (auto* sprite = hand->GetComponent<engine::SpriteRenderer>())
        sprite->color.a = t > 1.5f ? 1.0f - (t - 1.5f) / 0.3f : 1.0f;
}

void FirstMoveGuide::Clear() {
    if (SessionAssistant::main) SessionAssistant::main->guidedMove.reset();
    if (engine::GameObject* o = overlay_.get()) o->scene().Destroy(o);
    overlay_ = nullptr;
    hand_ = nullptr;
}
