#pragma once
// A listener stored as data: an operation called by name on a target object
// (by reference, or by name so that content can bind to a manager that is made
// later). An empty target means the listener's own object.

#include <any>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class GameObject;

struct PersistentCall {
    Ref<GameObject> target;
    std::string targetName;
    std::string operation;
    std::any argument;
    bool passValue = false;  // a slider's listener gets the new value instead of `argument`

    // Sends the operation; returns whether some component took it.
    bool Invoke(GameObject* self, const std::any& value = {}) const;
};

bool InvokeAll(const std::vector<PersistentCall>& calls, GameObject* self,
               const std::any& value = {});

}  // namespace engine
