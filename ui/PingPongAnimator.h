#pragma once
// A two-state toggle between the clips `ping` and `pong`, played on real time.
// Hit() goes the other way once the clip of the current way has finished.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"

class PingPongAnimator : public engine::ComponentOf<PingPongAnimator> {
  public:
    std::string ping;
    std::string pong;
    // The current way: "ping" or "pong".
    std::string to;
    engine::Ref<engine::AnimationPlayer> anim;

    void Hit();

    bool Invoke(std::string_view operation, const std::any& argument) override;
    void Awake() override;
    void Update() override;

  private:
    bool Finished(const std::string& clip) const;
    void Step(const std::string& clip);
};
