/*
 * Finds the colliders under a point by walking those of the current scene on every query.
 * OverlapPointAll filters and sorts them, and the single-result queries take the front of its
 * list. Screen points are turned into world points first, then follow the same path.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

GameObject* RaycastHit2D::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    struct Hit {
        Collider2D* c;
        int layer, order;
        float z;
        std::size_t index;
    };
    std::vector<Hit> hits;
    Scene* scene = Scene::current();
    if (!scene) return {};
    std::size_t index = 0;
    for (Collider2D* c : scene->FindObjectsOfType<Collider2D>()) {
        // Counted before the filters, so it is the collider's place in the scene's list and
        // settles full ties.
        ++index;
        GameObject* o = c->gameObject();
        // The range test must come before the shift: shifting by a negative amount or by 32 is
        // undefined.
        if (!c->enabled() || o->layer < 0 || o->layer > 31 || !((layerMask >> o->layer) & 1))
            continue;
        if (!c->OverlapPoint(point)) continue;
        // Without a renderer the two low values stay, which puts the collider beneath those drawn
        // on ordinary layers.
        Hit h{c, -1000000, -1000000, o->transform().position().z, index};
        if (auto* r = o->GetComponent<Renderer>()) {
            h.layer = r->sortingLayerValue();
            h.order = r->sortingOrder;
        }
        hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        if (a.z != b.z) return a.z < b.z;
        return a.index > b.index;
    });
    std::vector<Collider2D*> out;
    for (auto& h : hits) out.push_back(h.c);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 /*direction*/, int layerMask) {
    // A miss still carries the origin as its point; only the null collider tells it apart.
    return {OverlapPoint(origin, layerMask), origin};
}

Collider2D* Physics2D::OverlapScreenPoint(const Camera& camera, Vector2 screenPoint,
                                          int layerMask) {
    return OverlapPoint(camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}).xy(),
                        layerMask);
}

}  // namespace engine
