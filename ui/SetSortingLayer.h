#pragma once
// Puts the renderer of its object (a mesh, a particle system or a trail) on a
// drawing layer and order.

#include <string>

#include "engine/Component.h"

class SetSortingLayer : public engine::ComponentOf<SetSortingLayer> {
  public:
    enum class SortingLayerType { Mesh = 0, Particle = 1, Trail = 2 };

    SortingLayerType type = SortingLayerType::Mesh;
    std::string sortingLayerName;
    int sortingOrder = 0;

    void Refresh();

    void Start() override;
};
