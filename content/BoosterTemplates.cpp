// The boosters' marks on the board: the hammer coming down on its cell and
// the sparkle where a free swap began.

#include <memory>

#include "chips/BoosterBlow.h"
#include "content/TemplateParts.h"
#include "content/Templates.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"

namespace {

using engine::AnimProperty;

// Over the chips and the obstacles.
constexpr int kBlowOrder = 40;

engine::AnimationPlayer* OneClip(engine::GameObject* o, engine::ClipPtr clip) {
    auto* anim = o->AddComponent<engine::AnimationPlayer>();
    anim->AddClip(clip);
    anim->playAutomatically = false;
    o->AddComponent<BoosterBlow>();
    return anim;
}

}  // namespace

void RegisterBoosterTemplates(ContentAssistant& content) {
    // Raised, then swung down onto the cell, and gone.
    engine::GameObject* hammer = NewTemplate(content, "HammerBlow", "Board");
    engine::GameObject* head = hammer->scene().CreateObject("Hammer", hammer);
    head->transform().localPosition = {0.25f, 0.35f, 0};
    AddSprite(head, "icon_hammer", kBlowOrder)->clipped = false;
    auto swing = std::make_shared<engine::AnimationClip>("Blow");
    swing->SetCurve("Hammer", AnimProperty::RotationZ,
                    {{0, -35}, {0.12f, -45}, {0.22f, 30}, {0.4f, 25}},
                    engine::Interpolation::Smooth);
    swing->SetCurve("Hammer", AnimProperty::Scale, {{0, 1.6f}, {0.22f, 1.8f}, {0.3f, 1.5f}});
    swing->SetCurve("Hammer", AnimProperty::Alpha, {{0, 0}, {0.06f, 1}, {0.3f, 1}, {0.45f, 0}});
    OneClip(hammer, swing);

    engine::GameObject* sparkle = NewTemplate(content, "FreeSwapSparkle", "Board");
    AddSprite(sparkle, "icon_free_swap", kBlowOrder)->clipped = false;
    auto shine = std::make_shared<engine::AnimationClip>("Sparkle");
    shine->SetCurve("", AnimProperty::Scale, {{0, 0.5f}, {0.15f, 1.5f}, {0.45f, 1.8f}},
                    engine::Interpolation::Smooth);
    shine->SetCurve("", AnimProperty::Alpha, {{0, 0}, {0.08f, 1}, {0.45f, 0}});
    OneClip(sparkle, shine);
}
