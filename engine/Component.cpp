/*
 * Carries out the component calls that need the owning object or its scene. A changed enabled flag
 * marks the scene's updates as changed and, on an active object, leads to OnEnable or OnDisable;
 * tasks go to the owner.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->scene_) owner_->scene_->updatesChanged_ = true;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (on) {
        owner_->NotifyComponent(this);
    } else if (enabledNotified_) {
        // Cleared first, so an OnDisable that deactivates its own object is not run again.
        enabledNotified_ = false;
        OnDisable();
    }
}

void Component::SetIdle(bool idle) {
    if (idle_ == idle) return;
    idle_ = idle;
    if (!idle && owner_ && owner_->scene_) owner_->scene_->Woken(this);
}

TaskHandle Component::StartTask(FrameTask task) {
    if (!owner_) return {};
    return owner_->StartTask(std::move(task));
}

void Component::StopAllTasks() {
    if (owner_) owner_->StopAllTasks();
}

}  // namespace engine
