#pragma once
// The pause page's "Save to a file" and "Load from a file": the player's
// stored values go out as a small file and come back from one, on a platform
// that exchanges files (engine/FileExchange). A file that is not one of ours
// is refused with a sentence, and one with less progress than the store's is
// loaded only when the player says so.

#include <any>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class ProgressFiles : public engine::ComponentOf<ProgressFiles> {
  public:
    // The line under the buttons that says what happened.
    engine::Ref<engine::Text> status;

    void SaveToFile();
    void LoadFromFile();
    // Reads a chosen file's text and loads it, asking first when it holds less.
    void Loaded(const std::string& text);

    bool Invoke(std::string_view operation, const std::any& argument) override;
    void OnEnable() override;

  private:
    void Say(const std::string& text);
};
