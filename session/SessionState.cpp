/*
 * Holds the state of the current session, reached through a static pointer that Awake sets and
 * OnDestroy clears. Reset returns that state to the start of a level and reads the move limit from
 * the current level profile, so the profile must be in place first. The static functions tolerate
 * having no session: they change nothing, or find nothing.
 */
#include <algorithm>

#include "board/LevelProfile.h"
#include "chips/Chip.h"
#include "engine/Math.h"
#include "session/SessionAssistant.h"

SessionAssistant* SessionAssistant::main = nullptr;
engine::CallbackList<const std::string&> SessionAssistant::onBombMade;
engine::CallbackList<std::int32_t> SessionAssistant::onChain;

void SessionAssistant::Awake() {
    main = this;
    // Lower priorities come first; the stable sort keeps equal ones in the order they were listed.
    std::stable_sort(
        combinations.begin(), combinations.end(),
        [](const Combinations& a, const Combinations& b) { return a.priority < b.priority; });
}

void SessionAssistant::OnDestroy() {
    // Another session may have taken the pointer since, and the end of this one must not clear it.
    if (main == this) main = nullptr;
}

std::int32_t SessionAssistant::AddScore(float s) {
    std::int32_t points =
        engine::Mathf::RoundToEven(static_cast<double>(scoreC) * static_cast<double>(s));
    // Without a session nothing is added, yet the caller still gets the points.
    if (main) main->score += points;
    return points;
}

void SessionAssistant::Reset() {
    SessionAssistant* s = main;
    if (!s) return;
    s->stars = 0;
    s->eventCount = 0;
    s->chainStep = 0;
    s->guidedMove.reset();
    s->lastMovementId = 0;
    s->score = 0;
    s->isPlaying = false;
    s->movesCount = LevelProfile::main ? LevelProfile::main->limit : 0;
    s->reachedTheTarget = false;
    s->outOfLimit = false;
    s->targetRoutineIsOver = false;
    s->limitationRoutineIsOver = false;
    s->iteraction = true;
    s->sugarDropsCollected = 0;
    s->chipsCollected = {};
    s->mossBroken = 0;
    s->mossBrokenBefore = 0;
    s->spreadDue = false;
    s->result = LevelResult{};
    s->unlockedByWin = 0;
    s->selectedBooster.reset();
    s->boostersUsed = {};
    s->boostersEarned = {};
    s->extraMovesTaken = false;
    s->lost = false;
}

float SessionAssistant::GetResource() const {
    // A limit of 0 would divide by zero; otherwise the result is a share, so 5 moves left of 20
    // give 0.25.
    if (!LevelProfile::main || LevelProfile::main->limit == 0) return 0;
    return static_cast<float>(movesCount) / static_cast<float>(LevelProfile::main->limit);
}

bool SessionAssistant::CanIWait() const {
    return isPlaying && Chip::busyList.empty();
}

const ChipInfo* SessionAssistant::FindChipInfo(const std::string& name) const {
    for (const ChipInfo& info : chipInfos)
        if (info.name == name) return &info;
    return nullptr;
}

bool Mix::AnyMixOf(const std::string& kind) {
    if (!SessionAssistant::main) return false;
    for (const Mix& m : SessionAssistant::main->mixes)
        if (m.pair.a == kind || m.pair.b == kind) return true;
    return false;
}

const Mix* Mix::FindMix(const std::string& _a, const std::string& _b) {
    if (!SessionAssistant::main) return nullptr;
    // The first match wins, and the pointer leads into the session's own list, so it is good only
    // while that list stays unchanged.
    for (const Mix& m : SessionAssistant::main->mixes)
        if (m.Compare(_a, _b)) return &m;
    return nullptr;
}
