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
    static bool Alive(Handle h) {
        auto& g = generations();
        return h.index != 0 && h.index < g.size() && g[h.index] == h.generation;
    }

  private:
    static std::vector<std::uint32_t>& generations();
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
