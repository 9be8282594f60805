/*
 * Copies the layer name and order to the renderer that the type selects. This happens once at the
 * start, so fields changed later take effect only after another call to Refresh.
 */
#include "ui/SetSortingLayer.h"

#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

void SetSortingLayer::Start() {
    Refresh();
}

void SetSortingLayer::Refresh() {
    engine::Renderer* r = nullptr;
    switch (type) {
        case SortingLayerType::Mesh:
            r = GetComponent<engine::Renderer>();
            break;
        case SortingLayerType::Particle:
            r = GetComponent<engine::ParticleSystem>();
            break;
        case SortingLayerType::Trail:
            // The engine draws no trails; there is nothing to sort.
            break;
    }
    // Still null for a trail, or when the object lacks the component its type asks for.
    if (!r) return;
    r->sortingLayerName = sortingLayerName;
    r->sortingOrder = sortingOrder;
}
