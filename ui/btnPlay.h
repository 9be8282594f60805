#pragma once
// Actions of the start screen's buttons, bound by name in the content:
// "checka", "OnClick" and "onBackBtnClick".

#include <any>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class btnPlay : public engine::ComponentOf<btnPlay> {
  public:
    // Set by the map location when it starts; nothing reads it.
    static bool isMap;

    engine::Ref<engine::GameObject> levels;
    engine::Ref<engine::GameObject> Start1;
    engine::Ref<engine::GameObject> exitBtnLvlMap;
    engine::Ref<engine::GameObject> playBtnCanvas;
    engine::Ref<engine::GameObject> exitPopup;

    void checka();
    void OnClick();
    void onBackBtnClick();

    bool Invoke(std::string_view operation, const std::any& argument) override;
};
