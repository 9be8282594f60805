#pragma once
// One cell of the board: its coordinate, its eight neighbours, its chip and the
// obstacle covering it. Chips enter and leave cells only through setChip.

#include <cstdint>
#include <vector>

#include "board/IBlock.h"
#include "board/OrderedDictionary.h"
#include "board/SideMap.h"
#include "board/SlotGravity.h"
#include "board/int2.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class Chip;

class Slot : public engine::ComponentOf<Slot> {
  public:
    // Every cell of the current board by coordinate, in insertion order. Entries
    // of destroyed cells read as none until the next board clears the registry.
    static OrderedDictionary<int2, engine::Ref<Slot>> all;
    // The object "Slots" under which the current board's cells live.
    static engine::Ref<engine::GameObject> folder;
    // Grows whenever neighbour links are set (Initialize, SetWall), so copies
    // of the board's layout know when to read them again.
    static std::uint64_t linksVersion;

    bool generator = false;
    bool teleportTarget = false;
    engine::Ref<IBlock> block;
    int2 coord;
    // Filled by Initialize: the eight sides and Null (always none).
    SideMap<engine::Ref<Slot>> nearSlot;
    // Filled by Initialize with false for the straight sides; changed by SetWall.
    SideMap<bool> wallMask;
    engine::Ref<SlotGravity> slotGravity;
    // A drop exit: a drop that comes to rest here leaves the board.
    bool sugarDropSlot = false;
    engine::Ref<Chip> _chip;

    int x() const { return coord.x; }
    int y() const { return coord.y; }
    // The neighbour on a side, or none.
    Slot* operator[](Side side) const { return nearSlot[side].get(); }

    Chip* chip() const { return _chip.get(); }
    // Puts `c` into this cell (taking it out of its old one) or, with none, empties it.
    void setChip(Chip* c);

    static Slot* GetSlot(int2 position);
    static Slot* GetSlot(int x, int y, int z = 0);
    // The live cells of `all`, in its order.
    static std::vector<Slot*> AllLive();

    // Links every cell of `all` to its neighbours and sets the falling directions.
    static void Initialize();
    void SetWall(Side side);
    bool GetShadow() const;
    // Whether a chip further up this cell's feeding chain is on its way here.
    bool GetChipShadow() const;

    // --- Score (defined with the chip's scoring, chips/ChipScore.cpp)
    // Adds round(scoreC * s) points (halves to even) and shows them at the cell.
    void SetScore(float s);

    void Awake() override;
};
