#pragma once
// Touches numbered as phones number them: a finger that comes down takes the
// lowest number no finger down holds now, whatever id the device gave it, so
// the first finger is always 0. Both back ends keep one of these.

#include <cstdint>
#include <map>

namespace engine {

class FingerNumbers {
  public:
    // The number of the device's finger `device`; one not down yet is given a
    // number only when `create` (it is coming down), else -1.
    int Number(std::int64_t device, bool create);
    // The finger left the screen: its number is free again.
    void Release(std::int64_t device) { numbers_.erase(device); }
    void Clear() { numbers_.clear(); }

  private:
    std::map<std::int64_t, int> numbers_;
};

}  // namespace engine
