#pragma once
// A word of praise over the board for a chain that keeps going: the longer the
// chain, the bigger the word, each with its chime. Made from the template
// "Praise"; it plays its clip once and removes itself. A newer word replaces
// one still showing. Draws only from the looks stream.

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/TextMesh.h"

class Praise : public engine::ComponentOf<Praise> {
  public:
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::AnimationPlayer> animationc;

    // The word for a chain's round of matches, or empty below the first that earns one.
    static std::string WordFor(std::int32_t chainStep);
    // Shows the word for this round, if it earns one, over the middle of the board.
    static void ForChain(std::int32_t chainStep);

    // The word on screen, if any.
    static engine::Ref<Praise> showing;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
