#pragma once
// A scene object: name, tag, layer, place in the hierarchy, active flag,
// components, and the frame tasks that belong to it.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/KindCast.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
  public:
    std::string name;
    std::string tag;
    int layer = 0;

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool isTemplate() const { return template_; }
    // Destruction was asked for; it takes effect at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const;
    int siblingIndex() const;
    // Re-parents; by default the world placement stays as it was.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // A direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = KindCast<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = KindCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component arrives or goes, so that what was found
    // among them can be kept until then.
    std::uint32_t componentsVersion() const { return componentsVersion_; }
    // Removes one component at the end of the frame.
    void RemoveComponent(Component* c);

    // Calls the named operation on every component that has it; returns whether any did.
    bool SendMessage(std::string_view operation, const std::any& argument = {});

    // Frame tasks of this object.
    TaskHandle StartTask(FrameTask task);
    void StopAllTasks();
    int runningTaskCount() const;

  private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    explicit GameObject(Scene* scene, std::string n);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive();
    void RefreshActiveRecursive();
    void NotifyComponent(Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<TaskRecord*> tasks_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroyRequested_ = false;
    std::uint64_t creationOrder_ = 0;  // set by the scene
    std::uint32_t componentsVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
