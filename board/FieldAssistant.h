#pragma once
// The board manager: builds and removes the board of the current level, and is
// the chip factory through which every chip that enters the board in play is
// made (generators, bombs born from matches, bonus bombs, debug bombs).

#include <string>

#include "board/Field.h"
#include "board/int2.h"
#include "engine/Component.h"
#include "engine/FrameTask.h"
#include "engine/Math.h"

class Chip;
class IBlock;
class Slot;

class FieldAssistant : public engine::ComponentOf<FieldAssistant> {
  public:
    static FieldAssistant* main;

    // The record of the current board; replaced by each construction.
    Field field;

    void Awake() override;
    void OnDestroy() override;

    // Empties the board's registries (the cells, the busy and gravity-blocking
    // chips, the level list and the level in play), for a program that builds
    // another game in the same process.
    static void ForgetTheBoard();

    // --- Board construction (FieldConstruction.cpp)
    // Builds LevelProfile::main one cell per frame, then one outline piece per
    // frame, then works out the shadows. Runs as a task of this object.
    engine::FrameTask CreateField();
    // The same construction of the `field` record as it stands (its colours
    // already decided), all at once within the call: for headless runs that
    // need a board without playing out its build (tests).
    void BuildField();
    // An obstacle of kind `type` (an obstacle template) made on the cell; none,
    // with an error logged, when the content has no such template.
    static IBlock* PlaceBlock(const std::string& type, int level, Slot* slot);
    // Asks for the current board (Slot::folder) to be destroyed at the end of the frame.
    void RemoveField();

    // --- Chip factory (ChipFactory.cpp)
    // Each makes a chip from its template at `position` (or where the chip it
    // replaces is) and writes it into the cell at `coord`. None when the
    // template or the cell is missing.
    // A plain chip of a random colour of the level.
    Chip* GetNewSimpleChip(int2 coord, engine::Vector3 position);
    Chip* GetNewSimpleChip(int2 coord, engine::Vector3 position, int id);
    Chip* GetNewCrossBomb(int2 coord, engine::Vector3 position, int id);
    Chip* GetSugarChip(int2 coord, engine::Vector3 position);
    Chip* GetNewStone(int2 coord, engine::Vector3 position);
    // A chip of the kind named `powerup` of the rules' chip table, coloured by
    // `id` (clamped to the six colours) if the kind is coloured; none for an
    // unknown kind.
    Chip* GetNewBomb(int2 coord, const std::string& powerup, engine::Vector3 position, int id);
    // Replaces the cell's chip with one of kind `powerup` of the same colour.
    Chip* AddPowerup(int2 coord, const std::string& powerup);
    // Turns one randomly chosen resting plain chip into a chip of kind `powerup`.
    void AddPowerup(const std::string& powerup);
    // Hits the cell's obstacle and, with `radius`, those of its straight
    // neighbours that can be hit from a neighbouring cell.
    void BlockCrush(int2 coord, bool radius, bool force);

    // --- Level start (FieldLevelStart.cpp)
    // Starts the level-start task on this object and returns at once: page
    // "Loading", the session reset, the board built, then the session started.
    void StartLevel();
    engine::FrameTask StartLevelRoutine();
    // The same level again with its board in view: the new board is built in
    // one frame in place of the old, so the board area is never empty.
    void RestartInView();
    engine::FrameTask RestartInViewRoutine();

  private:
    // The construction; `paced` waits a frame before each cell and outline
    // piece; `fresh` makes `field` from LevelProfile::main first.
    engine::FrameTask Construct(bool paced, bool fresh);
    Chip* MakeChip(const std::string& key, const std::string& name, int2 coord,
                   engine::Vector3 position);
};
