#pragma once
// A compact copy of the board for the match and move searches: for every cell
// of Slot::all, in its order, the chip, the colour the searches match it by,
// whether an obstacle covers the cell, and the links to its eight neighbours
// as positions in the copy. The links are read once and kept while the
// registry and the neighbour links stay as they are; the chips are read again
// for every search.

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/Side.h"
#include "board/Utils.h"
#include "engine/Ref.h"
#include "session/Solution.h"

class Chip;
class Slot;

class BoardView {
  public:
    static constexpr std::int16_t kNone = -1;
    // The colour of a cell that matches nothing: no chip, or a chip that
    // cannot match at this moment.
    static constexpr std::int32_t kNoMatch = INT32_MIN;

    struct Cell {
        Slot* slot = nullptr;  // none once the cell is gone
        Chip* chip = nullptr;
        // The same chip as a weak handle, ready to be copied into a match.
        engine::Ref<Chip> ref;
        std::int32_t colour = kNoMatch;
        bool block = false;
        // Cells of Slot::all first; cells only reached through a link follow.
        bool listed = true;
        std::array<std::int16_t, 9> near{};  // by Side; kNone for no neighbour
    };

    // Reads the board as it is now.
    void Read();
    // Reads the colour of one cell again (after its chip changed).
    void ReadColour(std::size_t i);
    // Gives a cell a colour, keeping the masks in step.
    inline void SetColour(std::size_t i, std::int32_t colour);
    // The position of a cell, or kNone.
    int IndexOf(const Slot* slot) const;

    std::vector<Cell> cells;

    // Each chip's potential, worked out at most once per search; `Potential`
    // asks the chip itself while a trial (a universal colour tried as another,
    // a trial exchange) makes what was worked out untrustworthy.
    int Potential(std::size_t i);
    bool trial = false;

    // Marks the cells of Slot::all that can be the origin of a line match and
    // of a square match, from one bit mask per colour; false, and nothing
    // marked, when the links are not those of a plain grid the masks can
    // stand for (walls, far cells, cells reached only through a link).
    bool MarkOrigins();
    bool MayStartLine(std::size_t i) const { return Has(lineOrigins_, i); }
    bool MayStartSquare(std::size_t i) const { return Has(squareOrigins_, i); }

    // Whether the masks stand for the links and hold colour `id`: then the
    // analyses read them instead of walking from cell to cell.
    bool Masked(std::int32_t id) const { return grid_ && id >= 0 && id < kColours; }
    // With Masked(id): how many cells in a row from cell i along each straight
    // side (Top, Bottom, Right, Left), i not counted, match colour `id`.
    std::array<int, 4> Runs(std::size_t i, std::int32_t id) const;
    // With Masked(id): whether the cell one step from i along `side` matches `id`.
    bool MatchesBeside(std::size_t i, Side side, std::int32_t id) const {
        const int x = place_[i] % kSide + Utils::SideOffsetX(side);
        const int y = place_[i] / kSide + Utils::SideOffsetY(side);
        return x >= 0 && x < kSide && ((Row(id, y) >> x) & 1u);
    }
    // Whether cell i can start a line or a square were it of colour `id` and
    // cell `other` of `otherColour`; false only when the masks tell for sure.
    bool MayStartAs(std::size_t i, std::int32_t id, std::size_t other,
                    std::int32_t otherColour) const;
    // Whether nothing moved when the board was read (Chip::busyList empty).
    bool quiet = true;
    // With a grid: the cell d steps from cell i along `side`, or kNone.
    std::int16_t Beside(std::size_t i, Side side, int d) const {
        const int x = place_[i] % kSide + Utils::SideOffsetX(side) * d;
        const int y = place_[i] / kSide + Utils::SideOffsetY(side) * d;
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return kNone;
        return at_[static_cast<std::size_t>(y * kSide + x)];
    }

  private:
    // A cell's place in the masks: one row of 16 bits per y, bit x.
    static constexpr int kSide = 16;
    static constexpr int kColours = 6;
    static constexpr std::int32_t kUniversal = 10;  // Chip::universalColorId
    using Rows = std::array<std::uint16_t, kSide>;
    bool Has(const Rows& rows, std::size_t i) const {
        return (rows[place_[i] / kSide] >> (place_[i] % kSide)) & 1u;
    }
    void ReadLinks();
    void CheckGrid();
    void ReadMasks();
    inline void Mask(std::size_t i, std::int32_t colour, bool on);
    // Colour `id`'s cells with the universal ones, row y; none outside.
    unsigned Row(std::int32_t id, int y) const {
        if (y < 0 || y >= kSide) return 0;
        return colour_[static_cast<std::size_t>(id)][static_cast<std::size_t>(y)] |
               universal_[static_cast<std::size_t>(y)];
    }
    // Cells by place; kNone where there is none.
    std::array<std::int16_t, kSide * kSide> at_{};
    bool grid_ = false;
    std::size_t rows_ = 0;
    // Of the cells' colours as read: one mask per colour of the table, the
    // universal chips, and every colour outside the table.
    std::array<Rows, kColours> colour_{};
    Rows universal_{};
    Rows other_{};
    std::uint32_t present_ = 0;
    std::vector<std::uint8_t> place_;
    Rows lineOrigins_{};
    Rows squareOrigins_{};
    std::vector<engine::Ref<Slot>> refs_;
    std::uint64_t registryVersion_ = ~std::uint64_t{0};
    std::uint64_t linksVersion_ = ~std::uint64_t{0};
    std::vector<std::int32_t> potentials_;
};

inline void BoardView::Mask(std::size_t i, std::int32_t c, bool on) {
    if (c == kNoMatch) return;
    const std::size_t y = place_[i] / kSide;
    const auto bit = static_cast<std::uint16_t>(1u << (place_[i] % kSide));
    auto set = [&](Rows& rows) {
        rows[y] = static_cast<std::uint16_t>(on ? rows[y] | bit : rows[y] & ~bit);
    };
    if (c >= 0 && c < kColours) {
        set(colour_[static_cast<std::size_t>(c)]);
        if (on) present_ |= 1u << c;
    } else {
        // A universal chip tries every colour, and a colour outside the
        // table is rare: both are analysed in full.
        if (c == kUniversal) set(universal_);
        set(other_);
    }
}

inline void BoardView::SetColour(std::size_t i, std::int32_t colour) {
    if (grid_) {
        Mask(i, cells[i].colour, false);
        Mask(i, colour, true);
    }
    cells[i].colour = colour;
}

// For each straight side, the three cells that complete a square with a cell:
// the side and the next two sides clockwise.
const std::array<std::array<Side, 3>, 4>& SquareCorners();

// The two analyses of one cell of a view (defined with the match rules): the
// line match and the square match with that cell as origin.
std::optional<Solution> MatchLine(BoardView& view, std::size_t origin);
std::optional<Solution> MatchSquare(BoardView& view, std::size_t origin);
// The view the session's searches share.
BoardView& SearchView();
