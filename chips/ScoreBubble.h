#pragma once
// The floating number that shows the points a chip or cell earned, tinted with
// the chip's colour and rimmed with a dark shade of it. Made at the scoring
// object, it plays its clip once and removes itself.

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/TextMesh.h"

namespace engine {
class GameObject;
}

class ScoreBubble : public engine::ComponentOf<ScoreBubble> {
  public:
    // The label showing the number, found in the bubble's tree at set-up.
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::AnimationPlayer> animationc;
    // Colour index; -1 for no tint.
    std::int32_t colorID = -1;
    std::int32_t score = 0;

    // Tints by colour id, lighter than the chips' own colours.
    static constexpr std::array<engine::Color, 6> colors{{{1, 0.3f, 0.3f, 1},
                                                          {0.3f, 1, 0.3f, 1},
                                                          {0.3f, 0.8f, 1, 1},
                                                          {1, 1, 0.3f, 1},
                                                          {1, 0.3f, 1, 1},
                                                          {1, 0.6f, 0.3f, 1}}};

    // The rim of a tinted number and the glow behind it: the tint, darkened,
    // so that a light number stands out over chips of its own colour.
    static engine::Color Shade(engine::Color tint);

    // A new bubble from the template "ScoreBubble" at the world position of
    // `trans`, or none when there is no such template.
    static ScoreBubble* Bubbling(std::int32_t score, engine::GameObject* trans, std::int32_t id);
    static ScoreBubble* Bubbling(std::int32_t score, engine::GameObject* trans);

    void Awake() override;
    void Start() override;
    void Update() override;
};
