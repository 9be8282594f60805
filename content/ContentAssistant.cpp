/*
 * Turns the template list into a lookup by object name and instantiates copies from it. Awake
 * fills the lookup only when no registry is main yet. The positioned and rotated GetItem overloads
 * build on the plain one, so an unknown key yields null through the whole chain.
 */
#include "content/ContentAssistant.h"

#include "engine/Log.h"
#include "engine/Scene.h"

ContentAssistant* ContentAssistant::main = nullptr;

void ContentAssistant::Awake() {
    // A later registry leaves the one in use untouched.
    if (!main) Initialize();
    engine::GameObject* s = gameObject()->scene().CreateObject("Stack");
    s->SetParent(gameObject(), true);
    stack = s;
}

void ContentAssistant::OnDestroy() {
    // A registry that never became main must not clear the pointer to the one in use.
    if (main == this) main = nullptr;
}

void ContentAssistant::Initialize() {
    main = this;
    content.clear();
    for (const ContentAssistantItem& entry : cItems) {
        engine::GameObject* t = entry.item.get();
        if (!t) continue;
        // emplace leaves an existing key alone, so the earlier list entry wins.
        if (!content.emplace(t->name, t).second)
            engine::Log::Error("two templates are named \"" + t->name + "\"; the first is kept");
    }
}

engine::GameObject* ContentAssistant::GetTemplate(const std::string& key) const {
    auto it = content.find(key);
    return it == content.end() ? nullptr : it->second.get();
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key) {
    engine::GameObject* t = GetTemplate(key);
    return t ? t->scene().Instantiate(*t) : nullptr;
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key, engine::Vector3 position) {
    engine::GameObject* o = GetItem(key);
    if (!o) return nullptr;
    o->transform().setPosition(position);
    // Reached only once a copy exists, so an unknown key leaves the previous zObj in place.
    zObj = o;
    return o;
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key, engine::Vector3 position,
                                              engine::Vector3 rotation) {
    engine::GameObject* o = GetItem(key, position);
    if (o) o->transform().setEulerAngles(rotation);
    return o;
}
