#pragma once
// Owns every scene object. One Update per frame: pending Starts, component
// updates, frame tasks, then the destructions asked for during the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/FrameTask.h"
#include "engine/GameObject.h"

namespace engine {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene being run (the most recently created one still alive).
    static Scene* current();

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // An inert object tree that is never updated and only serves as a template.
    GameObject* CreateTemplate(std::string name);
    // A deep copy of `original` and its children with their components' settings.
    // Without a parent it sits at the original's world placement; with one, at the
    // original's local placement under that parent.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Takes effect at the end of the frame; until then the object reads as present.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // At once, unless one of the object's tasks is in the middle of a step.
    void DestroyImmediate(GameObject* object);

    // One frame of `realSeconds` (scaled by Time::timeScale for game time).
    void Update(float realSeconds);

    // In the order of the objects' creation, and of the components on each.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const KindEntry& e : KindOf<T>().Entries())
            if (Found(e, includeInactive)) out.push_back(static_cast<T*>(e.asKind));
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const KindEntry& e : KindOf<T>().Entries())
            if (Found(e, includeInactive)) return static_cast<T*>(e.asKind);
        return nullptr;
    }
    // First live object with this name, active or not.
    GameObject* FindByName(const std::string& name) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t taskCount() const;
    // Components the last frame's walk looked at, and of all the scene's
    // components those with an Update of their own.
    std::size_t componentsVisited() const { return visited_; }
    std::size_t componentsWithUpdate() const { return updateList_.size(); }

    TaskHandle StartTask(GameObject* owner, FrameTask task);
    void StopTask(TaskRecord* record);

  private:
    friend class GameObject;
    friend class TaskHandle;

    // Every component of one kind (a class or an interface), kept as components
    // come and go, so finding all of a kind does not cast every component of
    // the scene each frame. The cast is made once, when a component arrives.
    struct KindEntry {
        Component* component;
        void* asKind;                 // the component as the kind's pointer
        std::uint64_t object, order;  // creation order of the object, of the component
        bool operator<(const KindEntry& o) const {
            return object != o.object ? object < o.object : order < o.order;
        }
    };
    struct KindList {
        const std::type_info* type = nullptr;
        void* (*cast)(Component*) = nullptr;
        mutable std::vector<KindEntry> entries;
        mutable bool sorted = true;
        bool holdsDestroyed = false;
        const std::vector<KindEntry>& Entries() const;
    };
    template <class T>
    const KindList& KindOf() const {
        return Kind(typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
    }
    const KindList& Kind(const std::type_info& type, void* (*cast)(Component*)) const;
    static bool Found(const KindEntry& e, bool includeInactive);
    void AddToKinds(Component* c);

    GameObject* NewObject(std::string name, GameObject* parent, bool asTemplate);
    GameObject* CloneTree(const GameObject& original, GameObject* parent);
    void Step(TaskRecord* record);
    void FinishTask(TaskRecord* record);
    void RunTasks();
    void ProcessDestructions();
    void DestroyNow(GameObject* object);
    // A component's last hooks (disable, then destroy if it had woken), once;
    // whether it was live before.
    bool EndComponent(Component* c);
    void MarkKindsToCompact(Component* c);
    void CollectTree(GameObject* object, std::vector<GameObject*>& out);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c) { startQueue_.push_back(c); }
    void CompactLists();
    bool AnyTaskRunning(GameObject* object) const;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // Components with an Update, in arrival order, and of those the ones that
    // updated last frame; any start, enabling, activation or destruction
    // marks the second for making again.
    std::vector<Component*> updateList_;
    std::vector<Component*> live_;
    bool updatesChanged_ = true;
    std::size_t visited_ = 0;
    // Position of the walk in live_ while it runs.
    static constexpr std::size_t kNotWalking = ~std::size_t{0};
    std::size_t walkAt_ = kNotWalking;
    void WalkUpdates();
    // An idle component has work again: it joins live_ in its place.
    void Woken(Component* c);
    static bool Updates(const Component* c);
    friend class Component;
    std::vector<Component*> startQueue_;
    std::vector<TaskRecord*> tasks_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    // Objects that lost a component of their own this frame (not with the object).
    std::vector<GameObject*> strippedObjects_;
    bool listsDirty_ = false;
    // Above 0 while Update walks the components' Start and Update.
    int walkingComponents_ = 0;
    mutable std::vector<std::unique_ptr<KindList>> kinds_;
    // Per class of component, the kinds (positions in kinds_) it belongs to,
    // of the first `known` kinds.
    struct TypeKinds {
        std::size_t known = 0;
        std::vector<std::size_t> kinds;
    };
    std::unordered_map<const std::type_info*, TypeKinds> typeKinds_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t nextObjectOrder_ = 0;
};

}  // namespace engine
