#pragma once
// A piece of behaviour or data on a scene object.
//
// Hooks, in the order they run: Awake (the object came into being, or first
// became active), OnEnable (each time it becomes effectively active), Start
// (before its first Update, never inside the call that created it, so the
// creator can fill fields first), Update (once a frame), OnDisable, OnDestroy.
//
// Components are copied when a template is instantiated: derive from
// ComponentOf<MyType> (or ComponentOf<MyType, MyBase>) to get the copy for free.
// Fields that point at other objects of the template should be looked up again
// in Awake; plain settings are copied as they are.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/FrameTask.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Tasks started here belong to this component's scene object.
    TaskHandle StartTask(FrameTask task);
    void StopAllTasks();

    // An operation called by name (buttons, clip events, mix tables). Return
    // true when the name is one of this component's operations.
    virtual bool Invoke(std::string_view /*operation*/, const std::any& /*argument*/) {
        return false;
    }

    virtual std::unique_ptr<Component> Clone() const = 0;
    // Whether the class has an Update of its own: the scene's frame walks only
    // those, so the many that only hold data cost nothing in a frame.
    virtual bool HasUpdate() const { return true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  protected:
    // An idle component's Update would do nothing, so the frame passes it by.
    // Whoever makes it idle must be sure of that; whatever gives it work again
    // must wake it before its next Update is due.
    void SetIdle(bool idle);
    bool idle() const { return idle_; }

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    bool idle_ = false;
    bool listed_ = false;      // in the scene's list of those that update
    std::uint64_t order_ = 0;  // arrival in the scene, set by the scene
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool HasUpdate() const override {
        return !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
    }
};

}  // namespace engine
