#pragma once
// The steps the template builders of this folder share.

#include <string>

#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"

// An empty template named `key`, listed in the registry under `category`.
inline engine::GameObject* NewTemplate(ContentAssistant& content, const std::string& key,
                                       const char* category) {
    engine::GameObject* t = content.gameObject()->scene().CreateTemplate(key);
    content.cItems.push_back({t, category});
    return t;
}

// Draws `sprite` on `o` at sorting order `order`.
inline engine::SpriteRenderer* AddSprite(engine::GameObject* o, const std::string& sprite,
                                         int order) {
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    return sr;
}
