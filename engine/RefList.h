#pragma once
// An ordered list of weak references that never hands out a dead one: entries
// whose objects were destroyed are skipped and dropped.

#include <algorithm>
#include <vector>

#include "engine/Ref.h"

namespace engine {

template <class T>
class RefList {
  public:
    void push_back(T* p) { items_.emplace_back(p); }
    bool contains(const T* p) const {
        if (!p) return false;
        return std::any_of(items_.begin(), items_.end(),
                           [p](const Ref<T>& r) { return r.get() == p; });
    }
    // A moving chip leaves and rejoins the busy list every frame, so this is
    // asked often on a long list: it looks for the one entry of `p` without
    // asking the liveness of the others. Dead entries stay until Compact or
    // clear; every reader skips them.
    void remove(const T* p) {
        auto it = std::find_if(items_.begin(), items_.end(),
                               [p](const Ref<T>& r) { return r.MadeFrom(p); });
        if (it != items_.end()) items_.erase(it);
    }
    void clear() { items_.clear(); }
    // The live entries, in order.
    std::vector<T*> live() const {
        std::vector<T*> out;
        out.reserve(items_.size());
        for (auto& r : items_)
            if (T* p = r.get()) out.push_back(p);
        return out;
    }
    std::size_t size() const {
        return static_cast<std::size_t>(
            std::count_if(items_.begin(), items_.end(), [](const Ref<T>& r) { return bool(r); }));
    }
    // Stops at the first live entry: asked for every chip in every search.
    bool empty() const {
        return std::none_of(items_.begin(), items_.end(), [](const Ref<T>& r) { return bool(r); });
    }
    // Drops dead entries for good.
    void Compact() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }

  private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
