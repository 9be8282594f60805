// The board's templates: the cell, the outline piece along the board's edge,
// the obstacle and the effect of its destruction.

#include <memory>

#include "board/Block.h"
#include "board/Moss.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotSettings.h"
#include "chips/ParticleEffect.h"
#include "content/ContentAssistant.h"
#include "content/ProjectParameters.h"
#include "content/TemplateParts.h"
#include "content/Templates.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::AnimProperty;

// Drawing order on the board, back to front; chips draw between outlines and obstacles.
constexpr int kCellOrder = 0;
constexpr int kOutlineOrder = 1;
constexpr int kJellyOrder = 2;
constexpr int kBlockOrder = 20;
constexpr int kEffectOrder = 30;

// A hit the obstacle survives: a quick jolt and a flash.
engine::ClipPtr BlockCrushClip() {
    auto clip = std::make_shared<engine::AnimationClip>("BlockCrush");
    clip->SetCurve("", AnimProperty::RotationZ,
                   {{0, 0}, {0.05f, 9}, {0.1f, -7}, {0.15f, 4}, {0.2f, 0}});
    clip->SetCurve("", AnimProperty::Scale, {{0, 1}, {0.06f, 1.12f}, {0.2f, 1}},
                   engine::Interpolation::Smooth);
    clip->SetCurve("", AnimProperty::Alpha, {{0, 1}, {0.05f, 0.55f}, {0.2f, 1}});
    return clip;
}

// The end: the obstacle swells a little, then shrinks away and fades.
engine::ClipPtr BlockDestroyClip() {
    auto clip = std::make_shared<engine::AnimationClip>("BlockDestroy");
    clip->SetCurve("", AnimProperty::Scale, {{0, 1}, {0.06f, 1.15f}, {0.3f, 0}},
                   engine::Interpolation::Smooth);
    clip->SetCurve("", AnimProperty::Alpha, {{0, 1}, {0.1f, 1}, {0.3f, 0}});
    clip->SetCurve("", AnimProperty::RotationZ, {{0, 0}, {0.3f, 25}});
    return clip;
}

// Moss torn up: it puffs up a little and falls apart.
engine::ClipPtr MossDestroyClip() {
    auto clip = std::make_shared<engine::AnimationClip>("MossDestroy");
    clip->SetCurve("", AnimProperty::Scale, {{0, 1}, {0.08f, 1.2f}, {0.3f, 0.3f}},
                   engine::Interpolation::Smooth);
    clip->SetCurve("", AnimProperty::Alpha, {{0, 1}, {0.12f, 0.9f}, {0.3f, 0}});
    return clip;
}

// Bits flying off where an obstacle broke: shards of a crate, leaves of moss.
engine::GameObject* BurstTemplate(ContentAssistant& content, const char* name, const char* sprite,
                                  engine::Color from, engine::Color to, int count) {
    engine::GameObject* effect = NewTemplate(content, name, "Board");
    auto* ps = effect->AddComponent<engine::ParticleSystem>();
    ps->sprite = sprite;
    ps->duration = 0.2f;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count}};
    ps->startLifetime = {0.35f, 0.7f};
    ps->startSpeed = {1.5f, 3.5f};
    ps->startSize = {0.1f, 0.22f};
    ps->startRotation = {0, 360};
    ps->angularVelocity = {-540, 540};
    ps->gravity = 7;
    ps->shapeRadius = 0.2f;
    ps->drag = 0.5f;
    ps->startColor = from;
    ps->startColorMax = to;
    ps->sizeEnd = 0.5f;
    ps->colorEnd = {1, 1, 1, 0};
    // Goes once its bits have run out, and sits with the board.
    effect->AddComponent<ParticleEffect>()->sortingOrder = kEffectOrder;
    return effect;
}

}  // namespace

void RegisterBoardTemplates(ContentAssistant& content) {
    const float cell = ProjectParameters::Current().slot_offset;

    // The cell. Its collider answers the point query of a touch with the cell.
    engine::GameObject* slot = NewTemplate(content, "SlotEmpty", "Board");
    slot->AddComponent<Slot>();
    slot->AddComponent<SlotGravity>();
    AddSprite(slot, "cell", kCellOrder);
    slot->AddComponent<engine::BoxCollider2D>()->size = {cell, cell};

    // A piece of the board's edge, standing upright; the construction turns
    // the top and bottom pieces.
    // The frame lies across the board's edge, so the board's clip leaves it whole.
    engine::GameObject* outline = NewTemplate(content, "Outline", "Board");
    AddSprite(outline, "outline", kOutlineOrder)->clipped = false;

    // Jelly lies on the cell under its chip; the cell shows its coats.
    engine::GameObject* jelly = NewTemplate(content, "Jelly", "Board");
    AddSprite(jelly, "jelly_1", kJellyOrder);

    engine::GameObject* block = NewTemplate(content, "Block", "Board");
    auto* b = block->AddComponent<Block>();
    b->sprites = {"block_0", "block_1", "block_2"};
    b->crush_effect = "BlockCrushEffect";
    AddSprite(block, "block_0", kBlockOrder)->clipped = false;
    auto* anim = block->AddComponent<engine::AnimationPlayer>();
    anim->AddClip(BlockCrushClip());
    anim->AddClip(BlockDestroyClip());

    BurstTemplate(content, "BlockCrushEffect", "particle_shard", {0.85f, 0.78f, 0.7f, 1},
                  {1, 0.95f, 0.88f, 1}, 14);

    // Moss takes its cell whole, over where a chip would be, like a crate.
    engine::GameObject* moss = NewTemplate(content, SlotSettings::kMoss, "Board");
    moss->AddComponent<Moss>()->crush_effect = "MossCrushEffect";
    AddSprite(moss, "moss", kBlockOrder)->clipped = false;
    moss->AddComponent<engine::AnimationPlayer>()->AddClip(MossDestroyClip());
    BurstTemplate(content, "MossCrushEffect", "particle_leaf", {0.35f, 0.62f, 0.18f, 1},
                  {0.7f, 0.9f, 0.4f, 1}, 12);
}
