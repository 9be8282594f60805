// The chips' templates: plain chips, both bombs and the content chips in every
// colour, the score bubble and the effects of the bomb mixes, with their clips.
// A chip's picture sits on its child "Body", which the clips animate, so the
// clips never fight the motion task or the shrinking over the chip's own placement.

#include <cctype>
#include <memory>
#include <string>

#include "chips/Chip.h"
#include "chips/ChipAnimationEvent.h"
#include "chips/ColorBomb.h"
#include "chips/ContentChip.h"
#include "chips/CrossBomb.h"
#include "chips/Gradient.h"
#include "chips/ParticleEffect.h"
#include "chips/Praise.h"
#include "chips/ScoreBubble.h"
#include "chips/SimpleBomb.h"
#include "chips/SimpleChip.h"
#include "chips/SugarDrop.h"
#include "content/ContentAssistant.h"
#include "content/ProjectParameters.h"
#include "content/TemplateParts.h"
#include "content/Templates.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace {

using engine::AnimProperty;
using engine::Interpolation;

// Drawing order on the board: above the cells and outlines, below obstacles.
constexpr int kArmOrder = 9;
constexpr int kChipOrder = 10;
constexpr int kMixOrder = 25;
constexpr int kSparkOrder = 26;
constexpr int kBubbleOrder = 40;

// How far a line bomb's beam travels: its whole reach.
float BranchLength() {
    return static_cast<float>(CrossBomb::reach) * ProjectParameters::Current().slot_offset;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

engine::GameObject* AddChild(engine::GameObject* parent, const std::string& name) {
    return parent->scene().CreateObject(name, parent);
}

using ClipMaker = engine::ClipPtr (*)();

// The four clips every chip kind supplies.
engine::ClipPtr AwakeClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Awake");
    clip->SetCurve("Body", AnimProperty::Scale, {{0, 0.35f}, {0.16f, 1.08f}, {0.26f, 1}},
                   Interpolation::Smooth);
    return clip;
}

engine::ClipPtr HitClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Hit");
    clip->SetCurve("Body", AnimProperty::ScaleY,
                   {{0, 1}, {0.06f, 0.84f}, {0.13f, 1.05f}, {0.2f, 1}}, Interpolation::Smooth);
    clip->SetCurve("Body", AnimProperty::ScaleX, {{0, 1}, {0.06f, 1.1f}, {0.13f, 0.97f}, {0.2f, 1}},
                   Interpolation::Smooth);
    return clip;
}

// The hint: a hop, a squash on landing and a pause, looped. Starts and ends on
// the rest pose so finishing a cycle looks calm; the chip stays whole and opaque.
engine::ClipPtr FlashingClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Flashing", engine::WrapMode::Loop);
    clip->SetCurve("Body", AnimProperty::PositionY,
                   {{0, 0}, {0.16f, 0.14f}, {0.32f, 0}, {0.42f, 0.04f}, {0.5f, 0}, {1.0f, 0}},
                   Interpolation::Smooth);
    clip->SetCurve("Body", AnimProperty::ScaleX,
                   {{0, 1}, {0.16f, 0.94f}, {0.32f, 1.12f}, {0.42f, 0.98f}, {0.5f, 1}, {1.0f, 1}},
                   Interpolation::Smooth);
    clip->SetCurve("Body", AnimProperty::ScaleY,
                   {{0, 1}, {0.16f, 1.1f}, {0.32f, 0.88f}, {0.42f, 1.03f}, {0.5f, 1}, {1.0f, 1}},
                   Interpolation::Smooth);
    return clip;
}

engine::ClipPtr ChipDestroyingClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Destroying");
    clip->SetCurve("Body", AnimProperty::Scale, {{0, 1}, {0.07f, 1.2f}, {0.3f, 0}},
                   Interpolation::Smooth);
    clip->SetCurve("Body", AnimProperty::Alpha, {{0, 1}, {0.12f, 1}, {0.3f, 0}});
    return clip;
}

engine::ClipPtr SimpleBombDestroyingClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Destroying");
    clip->SetCurve("Body", AnimProperty::Scale, {{0, 1}, {0.15f, 1.4f}, {0.4f, 0}},
                   Interpolation::Smooth);
    clip->SetCurve("Body", AnimProperty::RotationZ, {{0, 0}, {0.4f, 120}});
    clip->SetCurve("Body", AnimProperty::Alpha, {{0, 1}, {0.25f, 1}, {0.4f, 0}});
    return clip;
}

// The arms shoot out along their branches while the body bursts.
engine::ClipPtr CrossBombDestroyingClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Destroying");
    clip->SetCurve("Body", AnimProperty::Scale, {{0, 1}, {0.1f, 1.3f}, {0.35f, 0}},
                   Interpolation::Smooth);
    clip->SetCurve("Body", AnimProperty::Alpha, {{0, 1}, {0.2f, 1}, {0.35f, 0}});
    for (const char* arm : {"SideLeft", "SideRight", "SideTop", "SideBottom"}) {
        clip->SetCurve(arm, AnimProperty::ScaleX, {{0, 0.85f}, {0.3f, 4}});
        clip->SetCurve(arm, AnimProperty::Alpha, {{0, 1}, {0.15f, 1}, {0.3f, 0}});
    }
    return clip;
}

// The object, its kind and its clips; the picture goes on the child "Body".
engine::GameObject* ChipTemplate(ContentAssistant& content, const std::string& key, int id,
                                 const std::string& sprite, ClipMaker destroying) {
    engine::GameObject* t = NewTemplate(content, key, "Chips");
    Chip* chip = t->AddComponent<Chip>();
    chip->id = id;
    chip->clips_serialized = {Clip("Awake", AwakeClip()), Clip("Hit", HitClip()),
                              Clip("Flashing", FlashingClip()), Clip("Destroying", destroying())};
    t->AddComponent<engine::AnimationPlayer>();
    t->AddComponent<ChipAnimationEvent>();
    AddSprite(AddChild(t, "Body"), sprite, kChipOrder);
    return t;
}

void AddArm(engine::GameObject* bomb, const char* name, const std::string& sprite, float angle) {
    engine::GameObject* arm = AddChild(bomb, name);
    // Pivoted at its base: it starts inside the body and points outwards.
    arm->transform().localPosition = engine::RotateZ({0.1f, 0, 0}, angle);
    arm->transform().localEulerAngles = {0, 0, angle};
    arm->transform().localScale = {0.85f, 0.85f, 1};
    AddSprite(arm, sprite, kArmOrder);
}

engine::ParticleSystem* AddSparks(engine::GameObject* parent, const char* sprite, int count,
                                  float speed) {
    engine::GameObject* o = AddChild(parent, "Sparks");
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->sprite = sprite;
    ps->duration = 0.2f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count}};
    ps->startLifetime = {0.3f, 0.6f};
    ps->startSpeed = {speed * 0.5f, speed};
    ps->startSize = {0.12f, 0.26f};
    ps->startRotation = {0, 360};
    ps->angularVelocity = {-360, 360};
    ps->drag = 1.5f;
    ps->sizeEnd = 0.3f;
    ps->colorEnd = {1, 1, 1, 0};
    auto* effect = o->AddComponent<ParticleEffect>();
    effect->sortingOrder = kSparkOrder;
    // The mix effect removes itself, sparks included, when its clip ends.
    effect->killAfterLifetime = false;
    return ps;
}

void AddRing(engine::GameObject* effect, engine::AnimationClip& clip, float endScale,
             float seconds) {
    AddSprite(AddChild(effect, "Ring"), "mix_ring", kMixOrder);
    clip.SetCurve("Ring", AnimProperty::Scale, {{0, 0.2f}, {seconds, endScale}},
                  Interpolation::Smooth);
    clip.SetCurve("Ring", AnimProperty::Alpha, {{0, 1}, {seconds * 0.5f, 0.9f}, {seconds, 0}});
}

// A beam travelling from the centre to the far edge along `angle`.
void AddBeam(engine::GameObject* effect, engine::AnimationClip& clip, const std::string& name,
             float angle, float width, float seconds) {
    engine::GameObject* beam = AddChild(effect, name);
    beam->transform().localEulerAngles = {0, 0, angle};
    beam->transform().localScale = {1, width, 1};
    AddSprite(beam, "wave_beam", kMixOrder);
    engine::Vector3 end = engine::RotateZ({BranchLength(), 0, 0}, angle);
    clip.SetCurve(name, AnimProperty::PositionX, {{0, 0}, {seconds, end.x}});
    clip.SetCurve(name, AnimProperty::PositionY, {{0, 0}, {seconds, end.y}});
    clip.SetCurve(name, AnimProperty::ScaleX, {{0, 0.5f}, {seconds * 0.3f, 2.5f}, {seconds, 1}});
    clip.SetCurve(name, AnimProperty::Alpha, {{0, 1}, {seconds * 0.7f, 1}, {seconds, 0}});
}

engine::GameObject* EffectTemplate(ContentAssistant& content, const std::string& key) {
    engine::GameObject* t = NewTemplate(content, key, "Effects");
    t->AddComponent<engine::AnimationPlayer>();
    t->AddComponent<ChipAnimationEvent>();
    return t;
}

void Finish(engine::GameObject* effect, std::shared_ptr<engine::AnimationClip> clip,
            float seconds) {
    clip->AddEvent(seconds, "DestroySelf");
    effect->GetComponent<engine::AnimationPlayer>()->AddClip(clip);
}

void RegisterChips(ContentAssistant& content) {
    for (int id = 0; id < static_cast<int>(Chip::chipTypes.size()); ++id) {
        const std::string& colour = Chip::chipTypes[static_cast<std::size_t>(id)];
        const std::string lower = Lower(colour);

        engine::GameObject* chip =
            ChipTemplate(content, "SimpleChip" + colour, id, "chip_" + lower, ChipDestroyingClip);
        chip->AddComponent<SimpleChip>();

        engine::GameObject* bomb = ChipTemplate(content, "SimpleBomb" + colour, id,
                                                "bomb_area_" + lower, SimpleBombDestroyingClip);
        bomb->AddComponent<SimpleBomb>();

        engine::GameObject* cross = ChipTemplate(content, "CrossBomb" + colour, id,
                                                 "bomb_line_" + lower, CrossBombDestroyingClip);
        cross->AddComponent<CrossBomb>();
        const std::string arm = "bomb_line_arm_" + lower;
        AddArm(cross, "SideLeft", arm, 180);
        AddArm(cross, "SideRight", arm, 0);
        AddArm(cross, "SideTop", arm, 90);
        AddArm(cross, "SideBottom", arm, 270);
    }
    // One colour bomb for all colours: it has the universal colour.
    ChipTemplate(content, "ColorBomb", Chip::universalColorId, "bomb_colour",
                 SimpleBombDestroyingClip)
        ->AddComponent<ColorBomb>();
    engine::GameObject* stone =
        ChipTemplate(content, "Stone", Chip::uncoloredId, "stone", ChipDestroyingClip);
    stone->AddComponent<ContentChip>()->type = "Stone";
    // No match, bomb or mix destroys a drop: it only leaves through an exit.
    engine::GameObject* sugar =
        ChipTemplate(content, "Sugar", Chip::uncoloredId, "sugar", ChipDestroyingClip);
    sugar->GetComponent<Chip>()->destroyable = false;
    sugar->AddComponent<SugarDrop>();
}

// Bold world text over the board, whole past its clip, with a rim and a
// gradient from top to bottom: the score bubble's number, the word of praise.
void GlowingText(engine::GameObject* o, int size, float characterSize, int order, engine::Color rim,
                 engine::Color top, engine::Color bottom) {
    auto* text = o->AddComponent<engine::TextMesh>();
    text->fontSize = size;
    text->characterSize = characterSize;
    text->fontStyle = engine::FontStyle::Bold;
    text->sortingOrder = order;
    text->clipped = false;
    text->outlineColor = rim;
    auto* gradient = o->AddComponent<Gradient>();
    gradient->StartColor = top;
    gradient->EndColor = bottom;
}

void RegisterScoreBubble(ContentAssistant& content) {
    engine::GameObject* t = NewTemplate(content, "ScoreBubble", "Effects");
    // The player first, so it has advanced before the bubble checks whether it ended.
    auto* player = t->AddComponent<engine::AnimationPlayer>();
    t->AddComponent<ScoreBubble>();

    // A bubble rises over the board's edge whole: the board's clip leaves it alone.
    // A dark glow and rim keep a light number readable over any chip; a chip's
    // bubble takes the shade of its own tint (ScoreBubble::Shade).
    const engine::Color shade{0.28f, 0.17f, 0.05f, 1};
    engine::GameObject* back = AddChild(t, "Score");
    auto* backSprite = AddSprite(back, "bubble_back", kBubbleOrder);
    backSprite->color = {shade.r, shade.g, shade.b, 0.85f};
    backSprite->clipped = false;
    GlowingText(AddChild(back, "Text"), 32, 0.7f, kBubbleOrder + 1, shade, engine::Color::white(),
                {1, 0.85f, 0.45f, 1});

    auto clip = std::make_shared<engine::AnimationClip>("Bubble");
    clip->SetCurve("Score", AnimProperty::PositionY, {{0, 0}, {0.9f, 0.55f}},
                   Interpolation::Smooth);
    clip->SetCurve("Score", AnimProperty::Scale, {{0, 0.5f}, {0.12f, 1.1f}, {0.22f, 1}},
                   Interpolation::Smooth);
    clip->SetCurve("Score", AnimProperty::Alpha, {{0, 0.85f}, {0.6f, 0.85f}, {0.9f, 0}});
    clip->SetCurve("Score/Text", AnimProperty::Alpha, {{0, 1}, {0.6f, 1}, {0.9f, 0}});
    player->AddClip(clip);
}

// Where a chip clears: a small burst in its colour (tinted where it is made).
void RegisterClearBurst(ContentAssistant& content) {
    engine::GameObject* t = NewTemplate(content, "ClearBurst", "Effects");
    auto* ps = t->AddComponent<engine::ParticleSystem>();
    ps->sprite = "particle_spark";
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 10}};
    ps->startLifetime = {0.35f, 0.65f};
    ps->startSpeed = {1.6f, 3.2f};
    ps->startSize = {0.18f, 0.34f};
    ps->startRotation = {0, 360};
    ps->angularVelocity = {-300, 300};
    ps->gravity = 2.5f;
    ps->drag = 2;
    ps->sizeEnd = 0.3f;
    ps->colorEnd = {1, 1, 1, 0};
    t->AddComponent<ParticleEffect>()->sortingOrder = kSparkOrder;
}

// A word of praise for a long chain: it pops up big, holds, then drifts up and fades.
void RegisterPraise(ContentAssistant& content) {
    engine::GameObject* t = NewTemplate(content, "Praise", "Effects");
    auto* player = t->AddComponent<engine::AnimationPlayer>();
    t->AddComponent<Praise>();
    GlowingText(AddChild(t, "Word"), 64, 1.1f, kBubbleOrder + 5, {0.45f, 0.12f, 0.3f, 1},
                {1, 0.98f, 0.75f, 1}, {1, 0.55f, 0.2f, 1});
    auto clip = std::make_shared<engine::AnimationClip>("Praise");
    clip->SetCurve("Word", AnimProperty::Scale, {{0, 0.3f}, {0.14f, 1.25f}, {0.26f, 1}},
                   Interpolation::Smooth);
    clip->SetCurve("Word", AnimProperty::RotationZ, {{0, -8}, {0.2f, 3}, {0.35f, 0}},
                   Interpolation::Smooth);
    clip->SetCurve("Word", AnimProperty::PositionY, {{0, 0}, {0.7f, 0}, {1.1f, 0.5f}},
                   Interpolation::Smooth);
    clip->SetCurve("Word", AnimProperty::Alpha, {{0, 1}, {0.75f, 1}, {1.1f, 0}});
    player->AddClip(clip);
}

void RegisterMixEffects(ContentAssistant& content) {
    // Two area bombs: a ring sweeping the diamond and a burst of stars.
    {
        engine::GameObject* t = EffectTemplate(content, "SimpleMixEffect");
        auto clip = std::make_shared<engine::AnimationClip>("Blast");
        AddRing(t, *clip, 3.6f, 0.5f);
        AddSparks(t, "particle_star", 24, 6);
        Finish(t, clip, 0.65f);
    }
    // A line bomb with an area bomb: wide waves along the four branches.
    {
        engine::GameObject* t = EffectTemplate(content, "SimpleCrossMixEffect");
        auto clip = std::make_shared<engine::AnimationClip>("Waves");
        AddRing(t, *clip, 2.2f, 0.3f);
        const float seconds = 0.6f;
        AddBeam(t, *clip, "WaveLeft", 180, 6, seconds);
        AddBeam(t, *clip, "WaveRight", 0, 6, seconds);
        AddBeam(t, *clip, "WaveTop", 90, 6, seconds);
        AddBeam(t, *clip, "WaveBottom", 270, 6, seconds);
        AddSparks(t, "particle_spark", 16, 5);
        Finish(t, clip, 0.75f);
    }
    // Two line bombs: waves in all eight directions.
    {
        engine::GameObject* t = EffectTemplate(content, "CrossMixEffect");
        auto clip = std::make_shared<engine::AnimationClip>("Waves");
        AddRing(t, *clip, 2.6f, 0.35f);
        const float seconds = 0.6f;
        for (int i = 0; i < 8; ++i)
            AddBeam(t, *clip, "Wave" + std::to_string(i), 45.0f * static_cast<float>(i), 2,
                    seconds);
        AddSparks(t, "particle_spark", 20, 6);
        Finish(t, clip, 0.75f);
    }
}

}  // namespace

void RegisterChipTemplates(ContentAssistant& content) {
    RegisterChips(content);
    RegisterScoreBubble(content);
    RegisterClearBurst(content);
    RegisterPraise(content);
    RegisterMixEffects(content);
}
