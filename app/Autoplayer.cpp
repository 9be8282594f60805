#include "app/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "bot/GoalAims.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "map/MapLocation.h"
#include "map/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

namespace app {

namespace {

// The one finger the player uses.
constexpr int kFinger = 0;

engine::Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

// Centre of an interface element on screen, if it is there to be pressed.
std::optional<engine::Vector2> ElementCentre(const std::string& path) {
    if (!UIAssistant::main) return std::nullopt;
    engine::GameObject* o = UIAssistant::main->gameObject()->Find(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    auto corners = engine::RectTransform::ScreenCorners(o, ScreenSize());
    engine::Vector2 c{0, 0};
    for (auto p : corners) c = c + p;
    return c * 0.25f;
}

}  // namespace

std::string LevelOutcome::Line() const {
    std::string line = "level " + std::to_string(level) + ": " + (won ? "won" : "lost") +
                       " score " + std::to_string(score) + " stars " + std::to_string(stars) +
                       " moves left " + std::to_string(movesLeft);
    if (boostersUsed != std::array<int, 3>{}) {
        line += " boosters";
        for (Booster b : kBoosters)
            line += " " + std::string(BoosterId(b)) + " " +
                    std::to_string(boostersUsed[BoosterIndex(b)]);
    }
    return line;
}

void Autoplayer::Awake() {
    // The list outlives this scene: a later game's pages must not reach a dead bot.
    engine::Ref<Autoplayer> self = this;
    UIAssistant::onShowPage += [self](const std::string& page) {
        if (Autoplayer* a = self.get()) a->OnPage(page);
    };
}

void Autoplayer::OnPage(const std::string& page) {
    page_ = page;
    SessionAssistant* s = SessionAssistant::main;
    if (page == "Field" && LevelProfile::main) level_ = LevelProfile::main->level;
    // A lost level played on with five moves more has not ended yet.
    playsOn_ = page == "YouLose" && TakesExtraMoves();
    const bool lost = page == "YouLose" && !playsOn_;
    // Leftover moves turn into bombs on the way to the win page; count them here.
    if ((page == "TargetIsReached" || lost) && movesAtEnd_ < 0 && s) movesAtEnd_ = s->movesCount;
    if ((page == "YouWin" || page == "YouWinBestScore" || lost) && s) {
        LevelOutcome o;
        o.level = level_;
        o.won = page != "YouLose";
        o.score = s->score;
        o.stars = s->result.stars;
        o.movesLeft = std::max(0, movesAtEnd_);
        o.pointsShort = s->result.pointsShort;
        o.cratesLeft = s->result.cratesLeft;
        o.dropsLeft = s->result.dropsLeft;
        o.jellyLeft = s->result.jellyLeft;
        o.ordersLeft = s->result.ordersLeft;
        o.mossLeft = s->result.mossLeft;
        for (Booster b : kBoosters)
            o.boostersUsed[BoosterIndex(b)] = s->boostersUsed[BoosterIndex(b)];
        outcomes.push_back(o);
        movesAtEnd_ = -1;
        wait_ = 30;
        // Let the result page finish coming in, its stars and score, so the
        // last frame shows it.
        if (oneLevel) quitIn_ = 150;
    }
}

void Autoplayer::Begin(engine::Vector2 from, engine::Vector2 to, int holdFrames) {
    gesture_ = Gesture::Press;
    from_ = from;
    to_ = to;
    steps_ = std::max(1, holdFrames);
    step_ = 0;
}

// One step of the gesture under way; false when none is. A touch platform
// reads fingers and ignores the mouse, so there the gesture is a finger's.
bool Autoplayer::Gesturing() {
    const bool finger = engine::Screen::isTouchPlatform();
    switch (gesture_) {
        case Gesture::None:
            return false;
        case Gesture::Press:
            if (finger)
                engine::Input::OnTouchDown(kFinger, from_);
            else
                engine::Input::OnMouseButton(0, true, from_);
            gesture_ = Gesture::Drag;
            return true;
        case Gesture::Drag: {
            ++step_;
            const float k = static_cast<float>(step_) / static_cast<float>(steps_);
            const engine::Vector2 at = from_ + (to_ - from_) * k;
            if (finger)
                engine::Input::OnTouchMove(kFinger, at);
            else
                engine::Input::OnMouseMove(at);
            if (step_ >= steps_) gesture_ = Gesture::Release;
            return true;
        }
        case Gesture::Release:
            if (finger)
                engine::Input::OnTouchUp(kFinger, to_);
            else
                engine::Input::OnMouseButton(0, false, to_);
            gesture_ = Gesture::None;
            wait_ = gap;
            return true;
    }
    return false;
}

void Autoplayer::Update() {
    watch_.Observe(SessionAssistant::main, GameCamera::cam, engine::Time::deltaTime());
    if (quitIn_ > 0) {
        if (--quitIn_ == 0) engine::Application::Quit();
        return;
    }
    if (Gesturing()) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (CPanel::uiAnimation > 0 || !UIAssistant::main) return;
    const std::string& page = UIAssistant::main->GetCurrentPage();
    bool acted = false;
    if (page == "LevelList")
        acted = TapLevelButton();
    else if (page == "LevelSelectedPopup")
        acted = PressStart();
    else if (page == "Field")
        acted = PlayMove();
    else if (page == "YouLose" && playsOn_) {
        // A recorded use comes at its frame.
        if (script && (*script)[scriptNext_].frame > engine::Time::frameCount()) return;
        if (auto at = ElementCentre("YouLose/Window/ExtraMovesButton")) {
            if (script) ++scriptNext_;
            NoteMove({0, 0}, Side::Right, std::string(BoosterId(Booster::ExtraMoves)));
            playsOn_ = false;
            Begin(*at, *at, 2);
            acted = true;
        }
    } else if (page == "YouWin" || page == "YouWinBestScore" || page == "YouLose") {
        if (auto at = ElementCentre(page + "/Window/HomeButton")) {
            Begin(*at, *at, 2);
            acted = true;
        }
    }
    if (!acted) wait_ = gap;
}

bool Autoplayer::TapLevelButton() {
    LevelMap* map = LevelMap::main;
    if (!map || !map->location || !map->mapCamera || !ProfileAssistant::main) return false;
    const int current = ProfileAssistant::main->local_profile.current_level;
    LevelButton* target = nullptr;
    int highest = 0;
    for (LevelButton* b : map->gameObject()->scene().FindObjectsOfType<LevelButton>()) {
        if (b->level == current) target = b;
        highest = std::max(highest, b->level);
    }
    // Past the last level: play the last one again.
    if (!target && current > highest)
        for (LevelButton* b : map->gameObject()->scene().FindObjectsOfType<LevelButton>())
            if (b->level == highest) target = b;
    if (!target) return false;
    const engine::Vector2 screen = ScreenSize();
    const engine::Vector3 p = map->mapCamera->WorldToScreenPoint(target->transform().position());
    const engine::Vector2 at{p.x, p.y};
    // Off screen, or under the map page's top bar: scroll it into view first.
    if (at.y < screen.y * 0.03f || at.y > screen.y * 0.78f) {
        // Bring the button towards the middle with a slow drag (no glide).
        const float dy = std::clamp(screen.y * 0.45f - at.y, -screen.y * 0.3f, screen.y * 0.3f);
        const engine::Vector2 from{screen.x * 0.5f, screen.y * 0.45f};
        Begin(from, from + engine::Vector2{0, dy}, 40);
        return true;
    }
    Begin(at, at, 2);
    return true;
}

bool Autoplayer::PressStart() {
    auto at = ElementCentre("LevelSelectedPopup/Window/StartButton");
    if (!at) return false;
    // The bot's own stock each game, whatever the profile held; the player's
    // counts are kept aside, untouched by the bot's games.
    if (bot.boosters && ProfileAssistant::main) {
        UserProfile& profile = ProfileAssistant::main->local_profile;
        if (!profile.ownBoosters) profile.ownBoosters = profile.boosters;
        profile.boosters = kBotBoosters;
    }
    Begin(*at, *at, 2);
    return true;
}

bool Autoplayer::PlayMove() {
    SessionAssistant* s = SessionAssistant::main;
    if (!s || !GameCamera::cam || !s->isPlaying) return false;
    if (boardTouch_) {
        // The booster's button is pressed: now its touch of the board.
        const BoosterPlan plan = *boardTouch_;
        boardTouch_.reset();
        Slot* cell = Slot::GetSlot(plan.cell);
        if (!cell) return false;
        const engine::Vector3 p = GameCamera::cam->WorldToScreenPoint(cell->transform().position());
        const engine::Vector2 at{p.x, p.y};
        if (plan.booster == Booster::Hammer) {
            Begin(at, at, 2);
        } else {
            const engine::Vector2 dir{static_cast<float>(Utils::SideOffsetX(plan.direction)),
                                      static_cast<float>(Utils::SideOffsetY(plan.direction))};
            Begin(at, at + dir * (0.08f * ScreenSize().y), 4);
        }
        return true;
    }
    if (script) {
        if (scriptNext_ >= script->size()) return false;
        const BotMove& next = (*script)[scriptNext_];
        if (next.frame > engine::Time::frameCount()) return false;
        // The extra moves wait for the lost page.
        if (next.booster == BoosterId(Booster::ExtraMoves)) return false;
        ++scriptNext_;
        if (auto kind = BoosterFromId(next.booster))
            return UseBooster(*kind, next.cell, next.direction);
        return Drag(next.cell, next.direction);
    }
    if (!watch_.Settled()) return false;
    if (bot.boosters && LevelProfile::main)
        if (auto plan = PlanBoardBooster(*s, *LevelProfile::main))
            return UseBooster(plan->booster, plan->cell, plan->direction);
    std::vector<Move> found = s->FindMoves();
    AimAtGoals(found, bot.aims);
    const int pick = ChooseMove(found, bot, engine::Random::Bot());
    if (pick < 0) return false;
    const Move& m = found[static_cast<std::size_t>(pick)];
    // The search gives the neighbour to the right or above.
    return Drag(m.from, m.to.x > m.from.x ? Side::Right : Side::Top);
}

void Autoplayer::NoteMove(int2 cell, Side direction, const std::string& booster) {
    SessionAssistant* s = SessionAssistant::main;
    BotMove made;
    made.frame = engine::Time::frameCount();
    made.cell = cell;
    made.direction = direction;
    made.score = s->score;
    made.movesBefore = s->movesCount;
    // The extra moves are taken off the board, from the lost page.
    made.boardWasQuiet = booster == BoosterId(Booster::ExtraMoves) ||
                         (s->CanIWait() && !s->swaping && s->FindSolutions().empty());
    made.booster = booster;
    moves.push_back(made);
    watch_.Reset();
}

bool Autoplayer::TakesExtraMoves() const {
    const SessionAssistant* s = SessionAssistant::main;
    if (!s || !s->CanTakeExtraMoves()) return false;
    if (script)
        return scriptNext_ < script->size() &&
               (*script)[scriptNext_].booster == BoosterId(Booster::ExtraMoves);
    return bot.boosters && LevelProfile::main && LostWithinReach(s->result, *LevelProfile::main);
}

bool Autoplayer::UseBooster(Booster booster, int2 cell, Side direction) {
    if (!SessionAssistant::main) return false;
    NoteMove(cell, direction, std::string(BoosterId(booster)));
    const std::string name = booster == Booster::Hammer ? "Hammer" : "FreeSwap";
    auto at = ElementCentre("Field/Portrait/Layout/BottomBar/Boosters/" + name);
    if (!at) at = ElementCentre("Field/Landscape/Layout/LeftColumn/Boosters/" + name);
    if (!at) return false;
    Begin(*at, *at, 2);
    boardTouch_ = BoosterPlan{booster, cell, direction};
    return true;
}

bool Autoplayer::Drag(int2 cell, Side direction) {
    SessionAssistant* s = SessionAssistant::main;
    engine::Camera* cam = GameCamera::cam;
    if (!cam || !s) return false;
    NoteMove(cell, direction, "");
    // A move on a cell the board lacks (a changed replay) is noted and goes nowhere.
    Slot* a = Slot::GetSlot(cell);
    if (!a) return false;
    const engine::Vector3 pa = cam->WorldToScreenPoint(a->transform().position());
    const engine::Vector2 from{pa.x, pa.y};
    const engine::Vector2 dir{static_cast<float>(Utils::SideOffsetX(direction)),
                              static_cast<float>(Utils::SideOffsetY(direction))};
    // Far enough past the board input's drag threshold whatever the cell size.
    Begin(from, from + dir * (0.08f * ScreenSize().y), 4);
    return true;
}

}  // namespace app
