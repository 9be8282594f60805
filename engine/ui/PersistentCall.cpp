/*
 * Resolves a stored listener to an object and sends it the operation as a message.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

bool PersistentCall::Invoke(GameObject* self, const std::any& value) const {
    GameObject* t = target.get();
    if (!t && !targetName.empty()) {
        Scene* s = self ? &self->scene() : Scene::current();
        t = s ? s->FindByName(targetName) : nullptr;
        // A name that finds nothing fails the call instead of falling back to `self`; the lookup
        // is repeated at each call.
        if (!t) return false;
    }
    if (!t && targetName.empty()) t = self;
    if (!t) return false;
    return t->SendMessage(operation, passValue ? value : argument);
}

bool InvokeAll(const std::vector<PersistentCall>& calls, GameObject* self, const std::any& value) {
    bool any = false;
    // Copy: a listener may change the list.
    auto list = calls;
    // Invoke stands left of || so that an earlier success does not skip later listeners.
    for (auto& c : list) any = c.Invoke(self, value) || any;
    return any;
}

}  // namespace engine
