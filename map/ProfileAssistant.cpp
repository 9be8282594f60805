/*
 * Keeps the profile in memory between the device's store and the game. Start loads it, changes are
 * made to the copy here, and page switches or the debug commands write it back.
 */
#include "map/ProfileAssistant.h"

#include "debug/DebugPanel.h"
#include "engine/FrameTask.h"
#include "map/UserProfileUtils.h"
#include "ui/UIAssistant.h"

ProfileAssistant* ProfileAssistant::main = nullptr;
std::function<void()> ProfileAssistant::updateMapParameters;
std::function<void()> ProfileAssistant::refreshMap;

void ProfileAssistant::Awake() {
    main = this;
    // Handlers are never removed from the list; this one checks that its
    // assistant is still the one in use.
    UIAssistant::onShowPage +=
        [self = engine::Ref<ProfileAssistant>(this)](const std::string& page) {
            if (self) self->TryToSaveProfile(page);
        };
    DebugPanel::AddDelegate(
        "Clear Data",
        [self = engine::Ref<ProfileAssistant>(this)] {
            if (self) self->ClearData();
        },
        this);
    DebugPanel::AddDelegate(
        "Unlock all levels",
        [self = engine::Ref<ProfileAssistant>(this)] {
            if (self) self->UnlockAllLevels();
        },
        this);
}

void ProfileAssistant::Start() {
    local_profile = UserProfileUtils::ReadProfileFromDevice();
}

void ProfileAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void ProfileAssistant::TryToSaveProfile(const std::string& /*page*/) {
    UserProfileUtils::WriteProfileOnDevice(local_profile);
}

void ProfileAssistant::SaveUserInventory() {
    StartTask([](ProfileAssistant* self) -> engine::FrameTask {
        // The component comes in as a parameter because a coroutine keeps its parameters in its
        // own frame; a captured pointer would be lost with the temporary lambda before the next
        // frame.
        co_await engine::NextFrame();
        UserProfileUtils::WriteProfileOnDevice(self->local_profile);
    }(this));
}

void ProfileAssistant::ClearData() {
    local_profile = UserProfile{};
    UserProfileUtils::WriteProfileOnDevice(local_profile);
    // The hook is empty while no map exists, and calling an empty std::function throws.
    if (updateMapParameters) updateMapParameters();
}

void ProfileAssistant::UnlockAllLevels() {
    // Starts from the stored profile, so changes not yet saved are dropped.
    local_profile = UserProfileUtils::ReadProfileFromDevice();
    // A level is open up to the current one, so a number above the last level opens them all.
    local_profile.current_level = 9999;
    UserProfileUtils::WriteProfileOnDevice(local_profile);
    if (refreshMap) refreshMap();
}
