#pragma once
// One cell of the board: its coordinate, its eight neighbours, its chip and the
// obstacle covering it. Chips enter and leave cells only through setChip.

#include <cstdint>
#include <optional>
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
    // Coats of jelly under the chip; a chip destroyed on the cell takes one.
    int jelly = 0;
    // The picture of the coats, a child made while there are any.
    engine::Ref<engine::GameObject> jellyArt;

    int x() const { return coord.x; }
    int y() const { return coord.y; }
    // The neighbour on a side, or none.
    Slot* operator[](Side side) const { return nearSlot[side].get(); }

    Chip* chip() const { return _chip.get(); }
    // Puts `c` into this cell (taking it out of its old one) or, with none, empties it.
    void setChip(Chip* c);

    // Inline: the board's walks and every chip's potential ask this at every step.
    static Slot* GetSlot(int2 position) {
        const CellGrid& g = grid_.version == all.version() ? grid_ : MakeGrid();
        if (g.sparse) return GetSparseSlot(position);
        const int x = position.x - g.x0, y = position.y - g.y0;
        if (x < 0 || y < 0 || x >= g.w || y >= g.h) return nullptr;
        const std::int32_t i = g.at[static_cast<std::size_t>(y * g.w + x)];
        return i < 0 ? nullptr : all.at(static_cast<std::size_t>(i)).second.get();
    }
    static Slot* GetSlot(int x, int y, int /*z*/ = 0) { return GetSlot(int2(x, y)); }
    // The live cells of `all`, in its order.
    static std::vector<Slot*> AllLive();
    // Where the live cells' centres lie, in world space.
    struct Span {
        float left, bottom, right, top;
    };
    // None without a live cell.
    static std::optional<Span> CentreSpan();

    // Links every cell of `all` to its neighbours and sets the falling directions.
    static void Initialize();
    void SetWall(Side side);
    // --- Jelly (SlotJelly.cpp)
    void SetJelly(int coats);
    // A chip on this cell was destroyed: one coat less.
    void PeelJelly();
    // Coats left on the current board.
    static int JellyLeft();
    // --- Moss (SlotMoss.cpp; the obstacle itself is board/Moss)
    bool HasMoss() const;
    // Cells of the current board under moss.
    static int MossLeft();
    // Whether moss may grow onto this cell: one holding a plain chip at rest,
    // with no obstacle, no generator and no drop exit of a drops level.
    bool CanTakeMoss() const;
    // The cells moss may grow onto, beside any moss, each once, in the
    // registry's order (so a draw among them replays).
    static std::vector<Slot*> MossSpreadTargets();
    // Breaks this cell's moss, as a hit that counts whatever else hit it this
    // event (for a booster); false when the cell has none.
    bool BreakMoss();

    bool GetShadow() const;
    // Whether a chip further up this cell's feeding chain is on its way here.
    bool GetChipShadow() const;

    // --- Score (defined with the chip's scoring, chips/ChipScore.cpp)
    // Adds round(scoreC * s) points (halves to even) and shows them at the cell.
    void SetScore(float s);

    void Awake() override;

  private:
    // Positions in `all` by coordinate, made again whenever the registry's keys
    // change: a hash lookup per step cost the board's walks more than the rest
    // of their work.
    struct CellGrid {
        std::uint64_t version = ~std::uint64_t{0};
        int x0 = 0, y0 = 0, w = 0, h = 0;
        bool sparse = false;  // coordinates too spread out for a grid: hash lookups
        std::vector<std::int32_t> at;
    };
    static CellGrid grid_;
    static const CellGrid& MakeGrid();
    static Slot* GetSparseSlot(int2 position);
};
