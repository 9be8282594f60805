#pragma once
// The registry of named templates: fresh copies of a template by key, placed and
// turned on request, or the template itself.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

struct ContentAssistantItem {
    engine::Ref<engine::GameObject> item;
    // Content bookkeeping; no operation reads it.
    std::string category;
};

class ContentAssistant : public engine::ComponentOf<ContentAssistant> {
  public:
    static ContentAssistant* main;

    // The templates; a template's key is its name.
    std::vector<ContentAssistantItem> cItems;
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> content;
    // The copy made by the most recent positioned GetItem.
    engine::Ref<engine::GameObject> zObj;
    // An empty child named "Stack", made when the registry is set up.
    engine::Ref<engine::GameObject> stack;

    // Makes this registry main and fills `content` from `cItems` in list order.
    void Initialize();

    // A new copy of the template, or none for an unknown key.
    engine::GameObject* GetItem(const std::string& key);
    // The same, placed at a world position; also kept in zObj.
    engine::GameObject* GetItem(const std::string& key, engine::Vector3 position);
    // The same, then turned to world rotation `rotation` (Euler angles in degrees).
    engine::GameObject* GetItem(const std::string& key, engine::Vector3 position,
                                engine::Vector3 rotation);
    // The registered template itself.
    engine::GameObject* GetTemplate(const std::string& key) const;

    template <class T>
    T* GetItem(const std::string& key) {
        engine::GameObject* o = GetItem(key);
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetItem(const std::string& key, engine::Vector3 position) {
        engine::GameObject* o = GetItem(key, position);
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetTemplate(const std::string& key) const {
        engine::GameObject* o = GetTemplate(key);
        return o ? o->GetComponent<T>() : nullptr;
    }

    void Awake() override;
    void OnDestroy() override;
};
