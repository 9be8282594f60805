/*
 * Turns a level's stored best score into star pictures. Awake collects the renderers once, and
 * each enabling redraws them through Resresh, which picks up a score stored while the object was
 * off. A change made while it stays enabled needs its own call to Resresh.
 */
#include "map/ScoreStarFromMemory.h"

#include "board/Level.h"
#include "engine/GameObject.h"
#include "map/ProfileAssistant.h"
#include "session/LevelResult.h"

void ScoreStarFromMemory::Awake() {
    image = GetComponent<engine::Image>();
    srenderer = GetComponent<engine::SpriteRenderer>();
    row.clear();
    for (engine::GameObject* child : gameObject()->children())
        if (auto* r = child->GetComponent<engine::SpriteRenderer>()) row.push_back(r);
}

void ScoreStarFromMemory::OnEnable() {
    Resresh();
}

int ScoreStarFromMemory::HowManyStars(int level) {
    auto it = Level::all.find(level);
    if (it == Level::all.end() || !it->second) return 0;
    const LevelProfile& p = *it->second;
    const int s =
        ProfileAssistant::main ? ProfileAssistant::main->local_profile.GetScore(level) : 0;
    // Only a won game stores its score, so the stored best has met the goals.
    return LevelResult::StarsOf(p, s);
}

void ScoreStarFromMemory::Resresh() {
    const int stars = HowManyStars(level);
    engine::Sprite sprite;
    if (stars >= 3)
        sprite = threeStar;
    else if (stars == 2)
        sprite = twoStar;
    else if (stars == 1)
        sprite = oneStar;
    if (engine::Image* i = image.get()) {
        // With no stars the sprite is empty, and the image is switched off.
        i->setEnabled(!sprite.empty());
        i->sprite = sprite;
    }
    if (engine::SpriteRenderer* r = srenderer.get()) r->sprite = sprite;
    // With 2 stars, indices 0 and 1 show twoStar and index 2 shows emptyStar.
    for (std::size_t i = 0; i < row.size(); ++i)
        if (engine::SpriteRenderer* r = row[i].get())
            r->sprite = static_cast<int>(i) < stars ? sprite : emptyStar;
}
