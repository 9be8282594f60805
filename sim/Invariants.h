#pragma once
// `--simulate ... --check`: after every frame, the board must still make sense.
// Every chip in a cell names that cell (so it sits in no other); the busy and
// gravity lists hold live chips whose flags say so, and every such chip is
// listed; no empty cell without an obstacle stays empty through ten seconds of
// a quiet board; jelly has 0 to 2 coats, shows while it has any and never
// grows; moss holds no chip and grows onto one cell at a time, beside moss,
// never in a move that broke some. The first broken rule is described; the
// caller stops the game.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Slot;
namespace engine {
class Scene;
}

namespace sim {

class InvariantChecker {
  public:
    // Seconds of quiet board after which an empty open cell is an error.
    static constexpr float kEmptyCellSeconds = 10;

    // The first rule the scene breaks now, or empty; `dt` is the frame's game time.
    std::string Check(const engine::Scene& scene, float dt);

  private:
    std::string CheckMoss(const std::vector<Slot*>& slots);
    std::map<std::pair<int, int>, float> emptyFor_;
    // Whether each cell had moss at the last frame.
    std::map<std::pair<int, int>, bool> moss_;
    // Coats of jelly per cell at the last frame: jelly never grows.
    std::map<std::pair<int, int>, int> jelly_;
    // The board those coats were on (a new board links its cells anew).
    std::uint64_t board_ = 0;
};

}  // namespace sim
