/*
 * Keeps two process-wide name tables: an ordered list of sorting layers, where position is draw
 * order, and 32 numbered object layers. Sorting lookups only read their list, whereas looking up
 * an object layer can claim a slot.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
std::vector<std::string>& sortingLayers() {
    static std::vector<std::string> l{"Default"};
    return l;
}
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& backToFront) {
    auto& l = sortingLayers();
    l = backToFront;
    // Keeps "Default" present even for an empty list, which the fallback in GetLayerValueFromName
    // relies on.
    if (std::find(l.begin(), l.end(), "Default") == l.end()) l.insert(l.begin(), "Default");
}

const std::vector<std::string>& SortingLayer::layers() {
    return sortingLayers();
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    auto& l = sortingLayers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
    return static_cast<int>(it - l.begin());
}

int LayerMask::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    auto& n = layerNames();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    // Unknown names claim slots from 8 up, so 3, 6 and 7 stay unnamed. With all of 8 to 31 taken
    // the result is -1.
    for (int i = 8; i < 32; ++i)
        if (n[i].empty()) {
            n[i] = name;
            return i;
        }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? layerNames()[layer] : std::string();
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (auto& s : names) {
        int l = NameToLayer(s);
        // Names without a slot add no bit; "Default" and "UI" give 1 | 32 = 33.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace engine
