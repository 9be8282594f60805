#pragma once
// Owns the local player's profile: reads it when the scene starts, saves it at
// every page switch, and offers the debug commands "Clear Data" and
// "Unlock all levels".

#include <functional>
#include <string>

#include "engine/Component.h"
#include "map/UserProfile.h"

class ProfileAssistant : public engine::ComponentOf<ProfileAssistant> {
  public:
    static ProfileAssistant* main;

    // The level map fills these while it exists and empties them when it goes,
    // so the debug commands can update it without this code depending on it.
    static std::function<void()> updateMapParameters;
    static std::function<void()> refreshMap;

    UserProfile local_profile;

    // Saves the profile; the page name is not used.
    void TryToSaveProfile(const std::string& page);
    // Saves the profile one frame from now.
    void SaveUserInventory();
    void ClearData();
    void UnlockAllLevels();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
