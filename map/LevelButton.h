#pragma once
// A level's button on the map: its number, its lock and its best stars.

#include <any>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

class ScoreStarFromMemory;

class LevelButton : public engine::ComponentOf<LevelButton> {
  public:
    // The number's size and height on an open button and under a padlock.
    static constexpr float kNumberSize = 0.34f;
    static constexpr float kNumberY = 0.02f;
    static constexpr float kLockedNumberSize = 0.32f;
    static constexpr float kLockedNumberY = -0.36f;
    // Where the current level's pin stands (its tip just above the button),
    // and its place in the map's drawing order.
    static constexpr float kMarkerHeight = 0.42f;
    static constexpr int kMarkerOrder = 14;

    // Levels count from 1. Changing this alone alters nothing on screen: Initialize brings the
    // number, stars and lock in line.
    int level = 0;
    engine::Ref<ScoreStarFromMemory> stars;
    engine::Ref<engine::TextMesh> level_number;
    engine::Ref<engine::SpriteRenderer> background;
    engine::Sprite locked_sprite;
    engine::Sprite unlocked_sprite;
    engine::Ref<engine::AnimationPlayer> anim;

    void Initialize();
    bool IsLocked() const;
    void Lock();
    void Unlock();
    void OnClick();

    bool Invoke(std::string_view operation, const std::any& argument) override;
    void Awake() override;
};
