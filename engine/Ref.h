#pragma once
// Weak handle to a scene object or component. It reads as none once the object
// behind it has been destroyed (at the end of the frame in which that was asked).

#include <cstddef>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        reset(o.get());
    }

    void reset(T* p = nullptr) {
        ptr_ = p;
        handle_ = p ? static_cast<const Object*>(p)->handle() : Handle{};
    }
    T* get() const { return (ptr_ && Liveness::Alive(handle_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Two references are equal when they name the same live thing, or both read as none.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // Whether this was made from `p` itself (not from an earlier object at the
    // same address), alive or not; needs no look-up in the liveness table.
    bool MadeFrom(const T* p) const {
        return p && ptr_ == p && handle_ == static_cast<const Object*>(p)->handle();
    }

  private:
    T* ptr_ = nullptr;
    Handle handle_;
};

}  // namespace engine
