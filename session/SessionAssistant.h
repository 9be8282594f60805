#pragma once
// The rules engine of a level and the driver of a play session: the session
// state, the rule tables, and (in their own files) the match rules, the swap,
// the move search and the session flow.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "session/RuleTables.h"

class SessionAssistant : public engine::ComponentOf<SessionAssistant> {
  public:
    static SessionAssistant* main;
    // The score unit: a chip or cell scoring s adds round(scoreC * s).
    static constexpr std::int32_t scoreC = 10;

    // Sorted by ascending priority when the object comes into being.
    std::vector<Combinations> combinations;
    std::vector<ChipInfo> chipInfos;
    std::vector<Mix> mixes;
    // The last movement stamp handed out.
    std::int32_t lastMovementId = 0;
    // Moves left in the level.
    std::int32_t movesCount = 0;
    // Grows by one per board event that can change the set of possible moves.
    std::int32_t eventCount = 0;
    std::int32_t score = 0;
    // Level colour index -> colour id for this play; filled by the first generation.
    std::array<std::int32_t, 6> colorMask{};
    bool isPlaying = false;
    bool outOfLimit = false;
    bool reachedTheTarget = false;
    std::int32_t stars = 0;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false;
    bool swaping = false;
    bool iteraction = false;

    SessionAssistant() = default;
    explicit SessionAssistant(RuleTables rules)
        : combinations(std::move(rules.combinations)),
          chipInfos(std::move(rules.chipInfos)),
          mixes(std::move(rules.mixes)) {}

    void Awake() override;
    void OnDestroy() override;

    // --- Session state (SessionState.cpp)
    // Prepares main for a new level (LevelProfile::main gives the move limit).
    static void Reset();
    void EventCounter() { eventCount += 1; }
    std::int32_t GetMovementID() { return ++lastMovementId; }
    std::int32_t GetMovesCount() const { return movesCount; }
    // Moves left as a fraction of the level's limit.
    float GetResource() const;
    // The session is live and no chip is busy.
    bool CanIWait() const;
    // The chip kind of that name, or none.
    const ChipInfo* FindChipInfo(const std::string& name) const;
};
