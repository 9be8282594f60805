// The game's match and move searches read a compact copy of the board; on
// random boards they must find what the plain walk over cells and chips finds,
// in the same order, with the same potentials.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/TestWorld.h"
#include "game/session/ReferenceSearch.h"

namespace {

std::string Describe(const Solution& s) {
    std::ostringstream o;
    o << "(" << s.x << "," << s.y << ") id " << s.id << " count " << s.count << " potential "
      << s.potential << (s.h ? " h" : "") << (s.v ? " v" : "") << (s.q ? " q" : "") << " chips";
    for (auto& c : s.chips) o << " " << static_cast<const void*>(c.get());
    return o.str();
}

std::string Describe(const std::optional<Solution>& s) {
    return s ? Describe(*s) : "none";
}

std::string Describe(const std::vector<Solution>& list) {
    std::string out;
    for (const Solution& s : list) out += Describe(s) + "\n";
    return out;
}

std::string Describe(const std::vector<Move>& list) {
    std::string out;
    for (const Move& m : list)
        out += m.from.ToString() + "->" + m.to.ToString() + " " + std::to_string(m.potencial) +
               " " + Describe(m.solution) + "\n";
    return out;
}

// A random board: a few colours so that matches are common, holes, empty
// cells, obstacles (on empty cells and over chips), bombs, uncoloured chips;
// then universal-colour chips, chips in motion (busy, or off their cell's
// centre) and chips already being destroyed.
std::vector<std::string> RandomPicture(std::mt19937& rng, int width, int height) {
    const std::string colours = std::string("RGBYPO").substr(
        0, static_cast<std::size_t>(std::uniform_int_distribution<int>(3, 6)(rng)));
    const std::string rare = ".-#*+@$";
    std::vector<std::string> rows(static_cast<std::size_t>(height));
    for (auto& row : rows)
        for (int x = 0; x < width; ++x) {
            const bool odd = std::uniform_int_distribution<int>(0, 9)(rng) == 0;
            const std::string& from = odd ? rare : colours;
            row += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
        }
    return rows;
}

struct Disturbed {
    std::vector<Chip*> busy;
};

Disturbed Disturb(TestWorld& w, std::mt19937& rng) {
    Disturbed d;
    std::vector<Chip*> chips;
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip()) chips.push_back(c);
    auto pick = [&]() -> Chip* {
        if (chips.empty()) return nullptr;
        return chips[std::uniform_int_distribution<std::size_t>(0, chips.size() - 1)(rng)];
    };
    std::uniform_int_distribution<int> few(0, 3);
    for (int i = few(rng); i > 0; --i)
        if (Chip* c = pick()) c->id = Chip::universalColorId;
    for (int i = few(rng) - 1; i > 0; --i)
        if (Chip* c = pick()) c->destroying = true;
    for (int i = few(rng) - 1; i > 0; --i)
        if (Chip* c = pick(); c && c->slot) {
            engine::Vector3 p = c->transform().position();
            c->transform().setPosition({p.x, p.y + 0.1f, p.z});
        }
    for (int i = few(rng) - 1; i > 0; --i)
        if (Chip* c = pick(); c && c->slot) w.PutBlock(c->slot->x(), c->slot->y(), 1);
    if (few(rng) >= 2)
        if (Chip* c = pick()) {
            c->setBusy(true);
            d.busy.push_back(c);
        }
    return d;
}

TEST(SearchEquivalence, RandomBoardsGiveTheSameResultsInTheSameOrder) {
    TestWorld w;
    std::mt19937 rng(20261223);
    int matches = 0, moves = 0;
    for (int board = 0; board < 1500; ++board) {
        // Every tenth board is wider than any level, so the searches meet cells
        // too far apart for their masks.
        const int width =
            std::uniform_int_distribution<int>(2, 12)(rng) + (board % 10 == 9 ? 8 : 0);
        const int height = std::uniform_int_distribution<int>(2, 12)(rng);
        const std::vector<std::string> picture = RandomPicture(rng, width, height);
        w.Board(picture);
        w.Play();
        Disturbed d = Disturb(w, rng);
        SCOPED_TRACE("board " + std::to_string(board));

        const std::vector<Solution> expected = reference::FindSolutions();
        const std::vector<Solution> found = w.session->FindSolutions();
        ASSERT_EQ(Describe(found), Describe(expected));
        matches += static_cast<int>(found.size());

        for (Slot* s : Slot::AllLive()) {
            ASSERT_EQ(Describe(w.session->MatchAnaliz(s)), Describe(reference::MatchAnaliz(s)));
            ASSERT_EQ(Describe(w.session->MatchSquareAnaliz(s)),
                      Describe(reference::MatchSquareAnaliz(s)));
        }

        const std::vector<Move> expectedMoves = reference::FindMoves(*w.session);
        const std::vector<Move> foundMoves = w.session->FindMoves();
        ASSERT_EQ(Describe(foundMoves), Describe(expectedMoves));
        moves += static_cast<int>(foundMoves.size());
        // The trial exchanges left every chip where it was.
        ASSERT_EQ(Describe(reference::FindSolutions()), Describe(expected));

        for (Chip* c : d.busy) c->setBusy(false);
        w.Step();  // the board replaced by the next one is freed
    }
    // The boards are rich enough to exercise both searches.
    EXPECT_GT(matches, 1500);
    EXPECT_GT(moves, 1500);
}

}  // namespace
