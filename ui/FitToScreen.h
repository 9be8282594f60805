#pragma once
// Shrinks its element (never grows it) so that it fits inside its parent with
// a margin: a window laid out for a portrait phone still fits a short
// landscape screen.

#include "engine/Component.h"

class FitToScreen : public engine::ComponentOf<FitToScreen> {
  public:
    float margin = 16;

    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

  private:
    void Fit();
};
