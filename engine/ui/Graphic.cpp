/*
 * Builds the quad for a graphic from its virtual DrawRect, then lets the object's enabled mesh
 * effects edit the vertices in turn.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Graphic::DrawRect() const {
    return RectTransform::LocalRect(gameObject());
}

std::vector<UIVertex> Graphic::BuildMesh() const {
    Rect r = DrawRect();
    Color32 c = Color32::From(color);
    // Positions grow upwards while v grows downwards, so the lower corners get v = 1.
    UIVertex ll{{r.x, r.y}, c, {0, 1}}, ul{{r.x, r.yMax()}, c, {0, 0}},
        ur{{r.xMax(), r.yMax()}, c, {1, 0}}, lr{{r.xMax(), r.y}, c, {1, 1}};
    std::vector<UIVertex> mesh{ll, ul, ur, ur, lr, ll};
    if (GameObject* o = gameObject())
        for (auto* e : o->GetComponents<BaseMeshEffect>())
            if (e->enabled()) e->ModifyMesh(mesh);
    return mesh;
}

bool Graphic::Uniform(const std::vector<UIVertex>& mesh) {
    // Compares with the first vertex, so an evenly recoloured mesh counts as uniform; an empty one
    // returns true without reaching front().
    for (auto& v : mesh)
        if (!(v.color == mesh.front().color)) return false;
    return true;
}

}  // namespace engine
