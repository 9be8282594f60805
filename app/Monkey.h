#pragma once
// --monkey N: random taps, drags, wheel turns, back presses and screen resizes
// fed through the same input state the back end fills, over the whole game
// (map, level popup, board, pages and back), to shake out crashes and hangs.
// A quit asked for on the way is answered with "stay" until the events run out.

#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace app {

class Monkey : public engine::ComponentOf<Monkey> {
  public:
    Monkey() = default;
    Monkey(int eventCount, std::uint64_t seed) : events(eventCount), random_(seed) {}

    int events = 0;  // how many to inject in all

    void Awake() override;
    void Update() override;

    bool done() const { return injected_ >= events && gesture_ == Gesture::None; }
    int injected() const { return injected_; }
    int quitsRefused() const { return quitsRefused_; }
    // Pages shown, with how often.
    const std::map<std::string, int>& pages() const { return pages_; }
    std::string Summary(int frames) const;
    // A quit asked for while events remain: stay.
    void RefuseQuit();

  private:
    enum class Gesture { None, Hold, Drag, ReleaseKey };
    void BeginGesture(int kind);
    engine::Vector2 AnyPoint();
    bool ButtonPoint(engine::Vector2& at);

    engine::RandomStream random_;
    Gesture gesture_ = Gesture::None;
    engine::Vector2 from_, to_;
    int steps_ = 0, step_ = 0;
    int injected_ = 0;
    int quitsRefused_ = 0;
    bool stayAfterQuit_ = false;
    int resizes_ = 0;
    std::map<std::string, int> pages_;
};

// Runs `frame` until the monkey has injected all its events, refusing quits on
// the way; returns the frame count.
int RunMonkey(Monkey& monkey, const std::function<void()>& frame);

}  // namespace app
