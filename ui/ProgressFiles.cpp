/*
 * Sends the shared preferences out as a text file and brings such a file back, on operations
 * called by name. A load runs through callbacks: the chosen text reaches Loaded, which refuses it,
 * takes it at once or asks the player first. Accepted values go into the store and then into the
 * profile in memory, and the status line tells the outcome.
 */
#include "ui/ProgressFiles.h"

#include "engine/FileExchange.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "map/ProfileAssistant.h"
#include "map/ProgressFile.h"
#include "map/UserProfileUtils.h"

namespace {

// The store now holds other values: the profile in memory must follow it, or
// the next page switch would write the old one back over them.
void TakeLoadedValues(const progressfile::Reading& file) {
    // The store is replaced before the profile is read again, so that the profile picks up the new
    // values.
    progressfile::Replace(engine::Prefs::Shared(), file);
    if (ProfileAssistant* p = ProfileAssistant::main) {
        p->local_profile = UserProfileUtils::ReadProfileFromDevice();
        if (ProfileAssistant::refreshMap) ProfileAssistant::refreshMap();
    }
    engine::Log::Message("Progress loaded from a file");
}

}  // namespace

void ProgressFiles::OnEnable() {
    Say("");
}

void ProgressFiles::Say(const std::string& text) {
    if (status) status->text = text;
}

void ProgressFiles::SaveToFile() {
    engine::FileExchange* files = engine::FileExchange::current();
    if (!files) return;
    // Whatever is still in memory goes into the file as well as into the store.
    engine::Prefs::Shared().Save();
    files->Offer(progressfile::kFileName, progressfile::Write(engine::Prefs::Shared()));
    Say(std::string("Saved as ") + progressfile::kFileName + ".");
}

void ProgressFiles::LoadFromFile() {
    engine::FileExchange* files = engine::FileExchange::current();
    if (!files) return;
    // The answer may come after this component is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    files->Choose([self = engine::Ref<ProgressFiles>(this)](const std::string& text) {
        if (self) self->Loaded(text);
    });
}

void ProgressFiles::Loaded(const std::string& text) {
    progressfile::Reading file = progressfile::Read(text);
    // A refused file leaves here before the store or the profile is touched.
    if (!file.refusal.empty()) {
        engine::Log::Warning("A chosen file was not loaded: " + file.refusal);
        Say(file.refusal);
        return;
    }
    // An empty sentence means nothing would be lowered; otherwise it becomes part of the question
    // below.
    const std::string lowers = progressfile::WhatItLowers(file, engine::Prefs::Shared());
    if (lowers.empty()) {
        TakeLoadedValues(file);
        Say("Progress loaded from the file.");
        return;
    }
    engine::FileExchange* files = engine::FileExchange::current();
    if (!files) return;
    // The reading is captured by value because the local one ends with this call, while the answer
    // may come later.
    files->Ask("The file holds less progress than this game. " + lowers + " Load it anyway?",
               [self = engine::Ref<ProgressFiles>(this), file](bool yes) {
                   if (!yes) {
                       if (self) self->Say("Nothing was loaded.");
                       return;
                   }
                   // A yes loads the file even when the component is gone; only the status line
                   // needs it.
                   TakeLoadedValues(file);
                   if (self) self->Say("Progress loaded from the file.");
               });
}

// The argument is ignored, and false tells the caller that the name is not one of these two.
bool ProgressFiles::Invoke(std::string_view operation, const std::any&) {
    if (operation == "SaveToFile")
        SaveToFile();
    else if (operation == "LoadFromFile")
        LoadFromFile();
    else
        return false;
    return true;
}
