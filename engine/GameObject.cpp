/*
 * Keeps the tree of scene objects and turns changes in it into component hooks. SetActive,
 * SetParent and Attach lead to NotifyComponent, which runs Awake once, then OnEnable, and queues
 * Start with the scene. Deactivation runs OnDisable, ends the object's tasks and passes down to
 * the children. Templates stay out of all this: their components are neither registered nor
 * notified.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {
    transform_.owner_ = this;
}

GameObject::~GameObject() = default;

GameObject* GameObject::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Follows names separated by slashes, taking the first matching child at each level without going
// back: if two children are called "a" and only the second holds "b", "a/b" gives null. An empty
// path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : at->children_)
            if (c->name == part && !c->destroyRequested_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

// A null parent moves the object to the scene's roots. Either way it becomes the last in its new
// list.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle

    // Read before the move, because these values depend on the old parent.
    Vector3 worldPos = transform_.position();
    Vector3 worldEuler = transform_.eulerAngles();
    Vector3 worldScale = transform_.lossyScale();

    auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = newParent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);

    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setEulerAngles(worldEuler);
        Vector3 ps = parent_ ? parent_->transform_.lossyScale() : Vector3::one();
        // World scale 2 under a parent of scale 4 becomes local 0.5; under a parent scale of 0 the
        // world figure is kept to avoid dividing by zero.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_.localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                                 div(worldScale.z, ps.z)};
    }
    if (!template_) RefreshActiveRecursive();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (!template_) RefreshActiveRecursive();
}

void GameObject::RefreshActiveRecursive() {
    bool should = activeSelf_ && !template_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // Children follow this object only; if it did not change, neither did they.
    // (A chip moving between cells re-parents every frame: keep that cheap.)
    if (should == activeInHierarchy_) return;
    // Set before any hook runs, as NotifyComponent does nothing while this is false.
    activeInHierarchy_ = should;
    if (scene_) scene_->updatesChanged_ = true;
    if (should) {
        // Walked by index because a hook may attach a component, which can move the vector's
        // storage.
        for (std::size_t i = 0; i < components_.size(); ++i) NotifyComponent(components_[i].get());
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                c->OnDisable();
            }
        }
        // Comes after the OnDisable hooks, so tasks they start on this object are stopped as well.
        StopAllTasks();
    }
    // Copy: a hook above may re-parent children.
    auto kids = children_;
    for (auto* c : kids) c->RefreshActiveRecursive();
}

// May be called repeatedly: awoken_ and enabledNotified_ keep the hooks from running twice. A
// disabled component still gets Awake, but OnEnable waits until it is enabled.
void GameObject::NotifyComponent(Component* c) {
    if (c->destroyed_ || !activeInHierarchy_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!activeInHierarchy_ || c->destroyed_) return;  // Awake may deactivate its object
    }
    if (c->enabled_ && !c->enabledNotified_) {
        c->enabledNotified_ = true;
        c->OnEnable();
        if (!c->started_) scene_->QueueStart(c);
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    if (template_) return;
    scene_->RegisterComponent(raw);
    if (activeInHierarchy_) NotifyComponent(raw);
}

void GameObject::RemoveComponent(Component* c) {
    if (!c || c->owner_ != this) return;
    scene_->Destroy(c);
}

// Offers the operation to every component not destroyed, even after one has handled it.
bool GameObject::SendMessage(std::string_view operation, const std::any& argument) {
    bool handled = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (c->Invoke(operation, argument)) handled = true;
    }
    return handled;
}

TaskHandle GameObject::StartTask(FrameTask task) {
    return scene_->StartTask(this, std::move(task));
}

void GameObject::StopAllTasks() {
    // Walks a copy, so changes to tasks_ during the stops cannot upset the loop.
    auto tasks = tasks_;
    for (auto* t : tasks) scene_->StopTask(t);
}

int GameObject::runningTaskCount() const {
    int n = 0;
    for (auto* t : tasks_)
        if (!t->finished && !t->cancelled) ++n;
    return n;
}

}  // namespace engine
