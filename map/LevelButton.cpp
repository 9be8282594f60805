/*
 * Finds a map button's parts in its own tree on Awake; Initialize then dresses them for the
 * button's level and the player's progress. The lock state is not stored: IsLocked compares the
 * level with the profile each time, so a click obeys the profile as it is now, while the look
 * changes only when Initialize runs again. Both Initialize and OnClick can also be called by name
 * through Invoke.
 */
#include "map/LevelButton.h"

#include <string>

#include "board/Level.h"
#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "map/ProfileAssistant.h"
#include "map/ScoreStarFromMemory.h"

namespace {

// Without a profile assistant the player counts as being on level 1, which leaves level 2 and up
// locked.
int CurrentLevel() {
    return ProfileAssistant::main ? ProfileAssistant::main->local_profile.current_level : 1;
}

}  // namespace

void LevelButton::Awake() {
    // A copy of the template looks its parts up in its own tree.
    anim = GetComponent<engine::AnimationPlayer>();
    // A Face under BG takes precedence as the sprite that Lock and Unlock swap; BG itself serves
    // only when there is no Face object.
    if (engine::GameObject* face = gameObject()->Find("BG/Face"))
        background = face->GetComponent<engine::SpriteRenderer>();
    else if (engine::GameObject* bg = gameObject()->Find("BG"))
        background = bg->GetComponent<engine::SpriteRenderer>();
    if (engine::GameObject* s = gameObject()->Find("Stars"))
        stars = s->GetComponent<ScoreStarFromMemory>();
    if (engine::GameObject* n = gameObject()->Find("Number"))
        level_number = n->GetComponent<engine::TextMesh>();
}

void LevelButton::Initialize() {
    if (ScoreStarFromMemory* s = stars.get()) {
        s->level = level;
        s->Resresh();
    }
    if (level_number) level_number->text = std::to_string(level);
    if (engine::GameObject* bg = gameObject()->Find("BG")) bg->transform().localScale = {1, 1, 1};
    const bool current = CurrentLevel() == level;
    if (anim) {
        if (current)
            anim->Play();
        else
            anim->Stop();
    }
    for (const char* mark : {"Marker", "Halo"})
        if (engine::GameObject* o = gameObject()->Find(mark)) o->SetActive(current);
    if (IsLocked())
        Lock();
    else
        Unlock();
}

// The current level itself is open: at current level 5, button 5 can be played and button 6 is
// locked.
bool LevelButton::IsLocked() const {
    return CurrentLevel() < level;
}

void LevelButton::Lock() {
    if (background) background->sprite = locked_sprite;
    if (stars) stars->gameObject()->SetActive(false);
    // The padlock holds the middle; the number stands under it, over the rim
    // and the map, where only a light face with a dark rim reads on both.
    if (engine::TextMesh* n = level_number.get()) {
        n->setEnabled(true);
        n->characterSize = kLockedNumberSize;
        n->transform().localPosition = {0, kLockedNumberY, 0};
        n->color = engine::Color::white();
        n->outlineColor = {0.18f, 0.2f, 0.23f, 1};
        n->outlineWidth = 0.12f;
    }
}

void LevelButton::Unlock() {
    if (background) background->sprite = unlocked_sprite;
    if (stars) stars->gameObject()->SetActive(true);
    // Sets again the size, place and colours that Lock changes, since the same button can go from
    // locked to open. Zero alpha hides the outline, so its width can stay.
    if (engine::TextMesh* n = level_number.get()) {
        n->setEnabled(true);
        n->characterSize = kNumberSize;
        n->transform().localPosition = {0, kNumberY, 0};
        n->color = engine::Color::white();
        n->outlineColor = {0, 0, 0, 0};
    }
}

void LevelButton::OnClick() {
    if (!IsLocked()) {
        Level::LoadLevel(level);
        return;
    }
    // Not yet: the button shakes its head.
    if (anim) anim->Play("Shake");
    AudioAssistant::Shot("SwapFailed");
}

bool LevelButton::Invoke(std::string_view operation, const std::any&) {
    if (operation == "OnClick") {
        OnClick();
        return true;
    }
    if (operation == "Initialize") {
        Initialize();
        return true;
    }
    return false;
}
