#pragma once
// A component of the same scene object, looked up once and kept: for
// components that ask for a neighbour at every turn. A copy (a component
// copied from a template) belongs to another object and looks up afresh.

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {

template <class T>
class SameObject {
  public:
    SameObject() = default;
    SameObject(const SameObject&) {}
    SameObject& operator=(const SameObject&) {
        ref_ = nullptr;
        return *this;
    }
    T* Get(const Component& self) {
        if (!ref_) ref_ = self.GetComponent<T>();
        return ref_.get();
    }

  private:
    Ref<T> ref_;
};

}  // namespace engine
