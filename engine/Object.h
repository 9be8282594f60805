#pragma once
// Base of everything that lives in a scene (objects and components). Each one
// holds a handle into a global table of generations, so weak references can
// tell, without touching freed memory, that it is gone.

#include <cstdint>
#include <vector>

namespace engine {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Liveness {
  public:
    static Handle Acquire();
    static void Release(Handle h);
    // Asked for every reference read, so inline and without a guarded static.
    static bool Alive(Handle h) {
        return h.index != 0 && h.index < generations_.size() &&
               generations_[h.index] == h.generation;
    }

  private:
    // Index 0 is the null handle; constant-initialised, so usable at any time.
    static inline std::vector<std::uint32_t> generations_;
    // Released indices, for reuse.
    static inline std::vector<std::uint32_t> free_;
};

class Object {
  public:
    Object() : handle_(Liveness::Acquire()) {}
    Object(const Object&) : handle_(Liveness::Acquire()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { Liveness::Release(handle_); }
    Handle handle() const { return handle_; }

  private:
    Handle handle_;
};

}  // namespace engine
