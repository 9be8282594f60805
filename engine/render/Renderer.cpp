/*
 * Turns the sorting layer's name into its value on each call.
 */
#include "engine/render/Renderer.h"

#include "engine/render/SortingLayer.h"

namespace engine {

int Renderer::sortingLayerValue() const {
    return SortingLayer::GetLayerValueFromName(sortingLayerName);
}

}  // namespace engine
