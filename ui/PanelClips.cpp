/*
 * Each public function builds a pair of clips and passes it to Use, which registers them with the
 * panel's player and notes their names on the panel. Nothing is played here. A second call on the
 * same panel replaces the noted names.
 */
#include "ui/PanelClips.h"

#include "engine/GameObject.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/CPanel.h"

using engine::AnimationClip;
using engine::AnimProperty;
using engine::Interpolation;

namespace panelclips {

namespace {

// Adds what is missing, so panels not made by NewPanel work too; the GroupAlpha curves need the
// canvas group.
engine::AnimationPlayer* PlayerOf(CPanel* panel) {
    engine::GameObject* o = panel->gameObject();
    if (!o->GetComponent<engine::CanvasGroup>()) o->AddComponent<engine::CanvasGroup>();
    auto* player = o->GetComponent<engine::AnimationPlayer>();
    return player ? player : o->AddComponent<engine::AnimationPlayer>();
}

// The panel knows its clips by name only, so the names must be those of the clips added here.
void Use(CPanel* panel, AnimationClip show, AnimationClip hide) {
    engine::AnimationPlayer* player = PlayerOf(panel);
    panel->show = show.name;
    panel->hide = hide.name;
    player->AddClip(show);
    player->AddClip(hide);
}

}  // namespace

void Fade(CPanel* panel, float showSeconds, float hideSeconds) {
    AnimationClip in("FadeIn"), out("FadeOut");
    in.SetCurve("", AnimProperty::GroupAlpha, {{0, 0}, {showSeconds, 1}});
    out.SetCurve("", AnimProperty::GroupAlpha, {{0, 1}, {hideSeconds, 0}});
    Use(panel, in, out);
}

void Pop(CPanel* panel) {
    AnimationClip in("PopIn"), out("PopOut");
    // Grows past full size to 1.06 at 0.2 s and settles at 1.
    in.SetCurve("", AnimProperty::Scale, {{0, 0.6f}, {0.2f, 1.06f}, {0.3f, 1}},
                Interpolation::Smooth);
    in.SetCurve("", AnimProperty::GroupAlpha, {{0, 0}, {0.15f, 1}});
    out.SetCurve("", AnimProperty::Scale, {{0, 1}, {0.2f, 0.75f}}, Interpolation::Smooth);
    out.SetCurve("", AnimProperty::GroupAlpha, {{0, 1}, {0.2f, 0}});
    Use(panel, in, out);
}

void SlideIn(CPanel* panel, const std::vector<Slide>& parts) {
    AnimationClip in("SlideIn"), out("SlideOut");
    for (const Slide& p : parts) {
        // A distance of 260 starts at +260 for the top edge and at -260 for the bottom.
        float away = p.fromTop ? p.distance : -p.distance;
        in.SetCurve(p.path, AnimProperty::PositionY, {{0, away}, {0.35f, 0}},
                    Interpolation::Smooth);
        out.SetCurve(p.path, AnimProperty::PositionY, {{0, 0}, {0.25f, away}},
                     Interpolation::Smooth);
    }
    Use(panel, in, out);
}

}  // namespace panelclips
