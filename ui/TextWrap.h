#pragma once
// Breaks the text on its object into lines that fit the element's width, at
// the blanks between words. Runs when the object shows and whenever the text
// was changed by someone else (a goal sentence written on activation).

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class TextWrap : public engine::ComponentOf<TextWrap> {
  public:
    engine::Ref<engine::Text> text;

    // `source` broken into lines of at most `width` canvas units.
    static std::string Wrap(const std::string& source, float width, int fontSize,
                            engine::FontStyle style);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Refresh();
    std::string wrapped_;
};
