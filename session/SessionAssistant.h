#pragma once
// The rules engine of a level and the driver of a play session: the session
// state, the rule tables, and (in their own files) the match rules, the swap,
// the move search and the session flow.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/FrameTask.h"
#include "engine/Ref.h"
#include "map/Booster.h"
#include "session/LevelResult.h"
#include "session/Move.h"
#include "session/RuleTables.h"
#include "session/Solution.h"

class Chip;
class Slot;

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
    // A card over the board waits to be dismissed: no player swap, no hint.
    bool onHold = false;
    // The first move shown on the board: only the swap of these two cells is
    // taken from the player, and the hand stands in for the hint.
    std::optional<Move> guidedMove;
    // Invoked with the kind's name whenever a match leaves a bomb. Starts with
    // a handler that does nothing.
    static engine::CallbackList<const std::string&> onBombMade;
    // Rounds of matches since the last swap: how far a chain has gone. Read only
    // by what the player sees and hears (praise, the match sound's pitch).
    std::int32_t chainStep = 0;
    // Invoked with chainStep each time a round of matches is made.
    static engine::CallbackList<std::int32_t> onChain;
    // Drops that have left the board through an exit this session.
    std::int32_t sugarDropsCollected = 0;
    // Chips destroyed this session, by colour (chip id), for the colour orders.
    std::array<std::int32_t, 6> chipsCollected{};
    // Moss broken this session, and as it stood when the last move began: a
    // move that broke some lets none grow.
    std::int32_t mossBroken = 0;
    std::int32_t mossBrokenBefore = 0;
    // A move was made on a board with moss: until the board has come to rest
    // and the moss has had its turn, no swap is taken.
    bool spreadDue = false;
    // How the level ended, taken as its result page comes.
    LevelResult result;
    // The level the last win opened, for the map to show it opening; 0 if none.
    std::int32_t unlockedByWin = 0;

    // The booster the player has picked and not yet used; none while nothing is.
    std::optional<Booster> selectedBooster;
    // Boosters used this session, and earned by its win, by `BoosterIndex`.
    std::array<std::int32_t, 3> boostersUsed{};
    std::array<std::int32_t, 3> boostersEarned{};
    // Invoked with the booster and the cell (the extra moves: none) each time
    // one is used, for what the player sees and hears.
    static engine::CallbackList<Booster, Slot*> onBoosterUsed;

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
    // Adds round(scoreC * s) points (halves to even) to main's score and returns
    // them; chips and cells score through it before showing their bubble, so a
    // missing bubble never costs score.
    static std::int32_t AddScore(float s);
    void EventCounter() { eventCount += 1; }
    std::int32_t GetMovementID() { return ++lastMovementId; }
    std::int32_t GetMovesCount() const { return movesCount; }
    // Moves left as a fraction of the level's limit.
    float GetResource() const;
    // The session is live and no chip is busy.
    bool CanIWait() const;
    // The chip kind of that name, or none.
    const ChipInfo* FindChipInfo(const std::string& name) const;

    // --- Level goals (LevelGoals.cpp)
    // Obstacles still on the board.
    static int CratesLeft();
    // Drops still to bring out for the "drops" goal (0 without it).
    int DropsLeft() const;
    // Every goal of the level beyond the score is met.
    bool GoalsMet() const;
    // Chips still to collect for the level's order `i` (0 once it is met).
    int OrderLeft(std::size_t i) const;
    // Every order's chips still to collect.
    int OrdersLeft() const;
    // A chip was destroyed: it counts for the order of its colour.
    void ChipCollected(const Chip& chip);
    // A drop has left the board through an exit.
    void SugarDropCollected();
    // Whether a generator's next chip is a drop: only while the level wants
    // more drops than are out and on the board, with the level's drop rate.
    bool ReleaseSugarDrop();

    // --- Moss (MossSpread.cpp)
    // A counted move ends: on a board with moss, the moss's turn is due.
    void MoveMade();
    // On a level with moss: after each move, once the board rests, the moss
    // grows unless the move broke some.
    engine::FrameTask SpreadingRoutine();
    // Grows moss onto one of the cells it may take, drawn from the rules'
    // stream; none (and no draw) when it has nowhere to go.
    Slot* SpreadMoss();

    // --- Matches (MatchRules.cpp)
    // The line match with origin `slot`: lines of at least three through it.
    std::optional<Solution> MatchAnaliz(Slot* slot);
    // The square match with origin `slot`: the 2 by 2 squares containing it.
    std::optional<Solution> MatchSquareAnaliz(Slot* slot);
    // Every cell's line match then square match, in the registry's order.
    std::vector<Solution> FindSolutions();
    // Resolves the best non-overlapping solutions of the list (which it reorders):
    // scores and destroys their chips, hits the obstacles beside them and lets
    // a large enough match leave a bomb.
    void MatchSolutions(std::vector<Solution>& solutions);

    // --- The player's swap (PlayerSwap.cpp)
    // Starts the swap task of `a` with its neighbour `b` and returns at once.
    void SwapByPlayer(Chip* a, Chip* b, bool onlyForMatching, bool byAI);
    // The same for the chips in the cells of a found move, if both hold one.
    void SwapByPlayer(const Move& move, bool onlyForMatching, bool byAI);
    // Plain exchange of two chips' cells with fresh stamps, no animation and no
    // rule checks.
    void Swap(Chip* a, Chip* b);
    // The bomb mix of two chips, by the mix table.
    void MixChips(Chip* a, Chip* b);
    // The swap task: refusals, the exchange animated, and the kept, failed or
    // mixed ending.
    // `free`: the free swap booster's exchange, kept without a match and
    // using no move.
    engine::FrameTask SwapByPlayerRoutine(engine::Ref<Chip> a, engine::Ref<Chip> b,
                                          bool onlyForMatching, bool byAI, bool free = false);

    // --- Boosters (Boosters.cpp)
    // Whether the player could use a booster now: the board is quiet and
    // waits for a move, the player has one in hand.
    bool CanUseBooster(Booster b) const;
    // Picks the hammer or the free swap for the next touch of the board; the
    // same one again, or none, lets it go. Refused (false) when it cannot be used.
    bool SelectBooster(std::optional<Booster> b);
    // The hammer on `cell`: one layer of its obstacle, or its chip, broken.
    // False, and nothing spent, when there is nothing it may break there.
    bool UseHammer(Slot* cell);
    // The free swap of `a` with its neighbour `b`, started as a swap task.
    void FreeSwap(Chip* a, Chip* b);
    // The lost page offers the extra moves once a session, to a player who
    // holds one, on a level with a move limit.
    bool CanTakeExtraMoves() const;
    // The lost level goes on from where it was, with five moves more.
    bool TakeExtraMoves();
    // Whether this session took its extra moves already.
    bool extraMovesTaken = false;
    // The lost page is up for this session, its board still under it.
    bool lost = false;
    // Takes one from the player's stock, counts it, lets the selection go
    // and tells whoever shows it.
    void SpendBooster(Booster b, Slot* cell);

    // --- Move search, hints and shuffle (MoveSearch.cpp)
    // eventCount when the hint task last showed a hint / the shuffle task last checked.
    std::int32_t hintOrder = 0;
    // The chips the hint shows, until a move or the next board event ends it.
    std::vector<engine::Ref<Chip>> hintChips;
    // From the target reached until the result page: the game runs several
    // steps a frame (more as it goes on, many once tapped) without changing a step.
    bool bonusRunning = false;
    bool bonusSkipped = false;
    // Seconds of display the end has had so far.
    float bonusShown = 0;
    std::int32_t shuffleOrder = 0;
    // Every useful swap of neighbouring chips, rated: all pairs to the right,
    // then all pairs upwards. Empty without a board manager or a level.
    std::vector<Move> FindMoves();
    // Exchanges the chips of the move's two cells in place; twice restores them.
    void AnalizSwap(const Move& move);
    // Flashes the chips of one useful move chosen at random.
    void ShowHint();
    engine::FrameTask ShowingHintRoutine();
    engine::FrameTask ShuffleRoutine();
    // Rearranges the board until it has a move and no ready match, if it has
    // no useful move (or always, with `f`).
    engine::FrameTask Shuffle(bool f);
    // One random permutation pass over the chips of the cells; sugar stays.
    void RawShuffle(const std::vector<engine::Ref<Slot>>& slots);

    // --- Session flow (SessionFlow.cpp)
    engine::FrameTask MovesLimitation();
    // Ends when the third-star score is reached or the moves are used up; the
    // level counts as won with the first-star score and `success()`.
    engine::FrameTask TargetSession(std::function<bool()> success, std::function<bool()> failed);
    // Waits for the move-limit or target task, then plays the win or loss sequence.
    engine::FrameTask BaseSession();
    // Resolves matches 0.2 s after chips last moved.
    engine::FrameTask FindingSolutionsRoutine();
    // Every move left becomes a bomb, at most 8 at a time, each batch set off,
    // until `ProjectParameters::bonus_bomb_limit` bombs are placed; the moves
    // left then are paid out as points.
    engine::FrameTask BurnLastMovesToPowerups();
    // Sets off the bombs on the board one at a time until none is left, or
    // until it has set off `bonus_bomb_limit` of them.
    engine::FrameTask CollapseAllPowerups();
    // Bombs the bonus may still place.
    int bonusBombsLeft = 0;
    std::vector<Chip*> FindPowerups();
    engine::FrameTask YouWin();
    // Fills `result` from the score and the board; `won` is the branch taken.
    void TakeResult(bool won);
    void ShowLosePopup();
    void ShowYouWinPopup();
    // Ends the session and returns to the level list.
    void Quit();
    // Leaving while a level start still builds the board (this object is then
    // switched off, and could start no task): ends that start and its board.
    void StopLevelStart();
    engine::FrameTask QuitCoroutine();
    // Shows "Pause" when the application is paused or resumed during play.
    void OnApplicationPause(bool paused);

    // --- Level start (LevelStart.cpp)
    // Registers the debug commands and the pause reaction.
    void Start() override;
    void Update() override;
    // Ends the hint at once: its chips back on their rest pose.
    void EndHint();
    // Back to one step a frame; the bonus is over or left.
    void EndBonusSpeedUp();
    // Starts the session's tasks on the board that has just been built.
    void StartSession();
    // The six tasks of a session, any earlier ones ended first.
    void StartSessionTasks();
    void PlayNextLevel();
    void RestartLevel();
    // Leaves the running level and opens the start page of `level`.
    engine::FrameTask PlayLevelRoutine(int level);
    engine::FrameTask RestartRoutine();

    // --- Interface entry points (SessionOperations.cpp)
    // The pages' buttons call Quit, RestartLevel, PlayNextLevel and ShowYouWinPopup by name.
    bool Invoke(std::string_view operation, const std::any& argument) override;
};
