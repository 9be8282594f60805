#pragma once
// A two-colour gradient over a graphic's mesh: vertical runs from StartColor
// at the top to EndColor at the bottom, horizontal from StartColor on the left
// to EndColor on the right. Offset shifts where the blend sits.

#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

class Gradient : public engine::ComponentOf<Gradient, engine::BaseMeshEffect> {
  public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0;
    engine::Color StartColor = engine::Color::white();
    engine::Color EndColor = engine::Color::black();

    // Recolours the triangle list in place; positions and texture coordinates stay.
    void ModifyMesh(std::vector<engine::UIVertex>& triangles) override;
};
