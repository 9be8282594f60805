/*
 * Takes a snapshot of the running game as JSON text, reading the managers through their static
 * pointers and the level buttons through the scene. Positions end in PagePoint, which turns screen
 * pixels into page coordinates: world objects reach it through a camera, interface elements
 * through their screen corners. Managers may not exist yet, so a reader must expect some keys to
 * be absent and others to be null, false or empty.
 */
#include "app/PageProbe.h"

#include <nlohmann/json.hpp>

#include "board/Slot.h"
#include "bot/BotPolicy.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "map/ProfileAssistant.h"
#include "map/ScoreStarFromMemory.h"
#include "session/Move.h"
#include "session/SessionAssistant.h"
#include "tips/FirstMoveGuide.h"
#include "tips/TipAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

namespace app {

namespace {

// Screen y counts up from the bottom and page y down from the top, hence the flip; the division
// turns device pixels into CSS pixels. With a scale of 2 and a height of 1200, the screen point
// (400, 1000) becomes (200, 100).
nlohmann::json PagePoint(engine::Vector2 screen) {
    const float k = engine::Screen::dpiScale();
    return {{"x", screen.x / k},
            {"y", (static_cast<float>(engine::Screen::height()) - screen.y) / k}};
}

// `cam` is used unchecked; callers test it first.
nlohmann::json WorldPoint(engine::Camera* cam, engine::Vector3 world) {
    engine::Vector3 p = cam->WorldToScreenPoint(world);
    return PagePoint({p.x, p.y});
}

// The middle of an interface element on the page, or null while it is not shown.
nlohmann::json ElementPoint(const char* path) {
    engine::GameObject* o =
        UIAssistant::main ? UIAssistant::main->gameObject()->Find(path) : nullptr;
    // An element under a closed popup counts as not shown even if it is active itself, because its
    // parents are looked at too.
    if (!o || !o->activeInHierarchy()) return nullptr;
    engine::Vector2 screen{static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height())};
    engine::Vector2 c{0, 0};
    for (engine::Vector2 p : engine::RectTransform::ScreenCorners(o, screen)) c = c + p;
    // The loop has summed four corners, so a quarter of the sum is the centre.
    return PagePoint(c * 0.25f);
}

}  // namespace

std::string ProbeGame(std::int64_t displayFrames) {
    nlohmann::json out;
    out["frames"] = displayFrames;
    out["steps"] = engine::Time::frameCount();
    out["page"] = UIAssistant::main ? UIAssistant::main->GetCurrentPage() : "";
    out["uiAnimation"] = CPanel::uiAnimation;
    out["tip"] = TipAssistant::main ? TipAssistant::main->Showing() : "";
    out["guided"] = FirstMoveGuide::main && FirstMoveGuide::main->Showing();
    out["stepsPerFrame"] = engine::Time::stepsPerFrame();
    if (ProfileAssistant::main)
        out["currentLevel"] = ProfileAssistant::main->local_profile.current_level;
    // These keys come and go together: without a session none of them is written.
    if (SessionAssistant* s = SessionAssistant::main) {
        out["playing"] = s->isPlaying;
        out["quiet"] = s->CanIWait();
        out["moves"] = s->movesCount;
        out["score"] = s->score;
        out["bonus"] = s->bonusRunning;
        out["skipped"] = s->bonusSkipped;
    }

    nlohmann::json buttons = nlohmann::json::array();
    LevelMap* map = LevelMap::main;
    // Off the map `buttons` is still written, as an empty array, while `mapZoom` is left out.
    if (map && map->mapCamera && map->gameObject()->activeInHierarchy()) {
        out["mapZoom"] = map->mapCamera->orthographicSize;
        // Buttons scrolled out of view are listed as well, so a point may lie outside the page; a
        // test has to check before clicking there.
        for (LevelButton* b : map->gameObject()->scene().FindObjectsOfType<LevelButton>()) {
            nlohmann::json j = WorldPoint(map->mapCamera.get(), b->transform().position());
            j["level"] = b->level;
            j["locked"] = b->IsLocked();
            j["stars"] = ScoreStarFromMemory::HowManyStars(b->level);
            buttons.push_back(j);
        }
    }
    out["buttons"] = buttons;

    // The question asked before the game is left.
    engine::GameObject* exit =
        UIAssistant::main ? UIAssistant::main->gameObject()->Find("ExitConfirm") : nullptr;
    // False, not null, when the interface or the question does not exist.
    out["askingToQuit"] = exit && exit->activeInHierarchy();

    out["start"] = ElementPoint("LevelSelectedPopup/Window/StartButton");
    out["saveToFile"] = ElementPoint("Pause/Window/ProgressFiles/SaveButton");
    out["loadFromFile"] = ElementPoint("Pause/Window/ProgressFiles/LoadButton");

    nlohmann::json cells = nlohmann::json::array();
    engine::Camera* cam = GameCamera::cam;
    if (cam && cam->enabled())
        for (const auto& [coord, ref] : Slot::all) {
            Slot* slot = ref.get();
            // The registry holds references that may have gone empty, so they are tested before
            // use.
            if (!slot) continue;
            nlohmann::json j = WorldPoint(cam, slot->transform().position());
            j["cx"] = coord.x;
            j["cy"] = coord.y;
            Chip* chip = slot->chip();
            // A slot without a chip is still listed, with -1 and an empty kind, so the reader can
            // tell an empty cell from a missing one.
            j["color"] = chip ? chip->id : -1;
            j["kind"] = chip ? chip->chipType : "";
            cells.push_back(j);
        }
    out["cells"] = cells;

    // Set first so that the key is always there. It stays null while the session is not playing or
    // not quiet, when no move is picked, or when either slot is gone.
    out["move"] = nullptr;
    // The search waits for CanIWait, so a move is offered only when `quiet` would be true as well.
    if (SessionAssistant* s = SessionAssistant::main; s && cam && s->isPlaying && s->CanIWait()) {
        std::vector<Move> moves = s->FindMoves();
        // The greedy bot's pick: the best-rated move, drawing nothing at random.
        BotSettings greedy;
        greedy.policy = BotPolicy::greedy;
        const int pick = ChooseMove(moves, greedy, engine::Random::Bot());
        // A negative pick means there is nothing to choose. `best` points into `moves`, so the
        // vector must stay unchanged until the slots are looked up.
        const Move* best = pick < 0 ? nullptr : &moves[static_cast<std::size_t>(pick)];
        // Under the first move's hand no other swap is taken.
        if (FirstMoveGuide::main && FirstMoveGuide::main->Shown())
            best = FirstMoveGuide::main->Shown();
        // A move carries board coordinates; the slots found there give the world positions that
        // are projected below.
        Slot* a = best ? Slot::GetSlot(best->from) : nullptr;
        Slot* b = best ? Slot::GetSlot(best->to) : nullptr;
        if (a && b)
            out["move"] = {{"from", WorldPoint(cam, a->transform().position())},
                           {"to", WorldPoint(cam, b->transform().position())}};
    }
    return out.dump();
}

}  // namespace app
