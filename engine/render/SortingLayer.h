#pragma once
// Named drawing layers, back to front. Renderers name their layer; within a
// layer the sorting order decides, then the object's depth (z, nearer last).
// "Default" always exists; a name never declared sorts with "Default".

#include <string>
#include <vector>

namespace engine {

class SortingLayer {
  public:
    // Replaces the layer list (back to front); "Default" is kept where listed,
    // or put first when the list leaves it out.
    static void SetLayers(const std::vector<std::string>& backToFront);
    static const std::vector<std::string>& layers();
    // Position of the layer in the list; that of "Default" for an unknown name.
    static int GetLayerValueFromName(const std::string& name);
};

// Object layers (GameObject::layer, 0..31) by name, for camera culling masks
// and physics queries. 0 is "Default" and 5 is "UI"; other names get the next
// free number the first time they are asked for.
class LayerMask {
  public:
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static int GetMask(const std::vector<std::string>& names);
    static constexpr int Everything = ~0;
};

}  // namespace engine
