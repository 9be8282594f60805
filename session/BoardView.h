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

  private:
    // A cell's place in the masks: one row of 16 bits per y, bit x.
    static constexpr int kSide = 16;
    using Rows = std::array<std::uint16_t, kSide>;
    bool Has(const Rows& rows, std::size_t i) const {
        return (rows[place_[i] / kSide] >> (place_[i] % kSide)) & 1u;
    }
    void ReadLinks();
    void CheckGrid();
    void ReadMasks();
    bool grid_ = false;
    std::size_t rows_ = 0;
    // Of the cells' colours as read: one mask per colour of the table, the
    // universal chips, and every colour outside the table.
    std::array<Rows, 6> colour_{};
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

// The two analyses of one cell of a view (defined with the match rules): the
// line match and the square match with that cell as origin.
std::optional<Solution> MatchLine(BoardView& view, std::size_t origin);
std::optional<Solution> MatchSquare(BoardView& view, std::size_t origin);
// The view the session's searches share.
BoardView& SearchView();
