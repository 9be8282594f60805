/*
 * Shows the registered sprites as a sheet of labelled cells under an orthographic camera that the
 * viewer drags and zooms. BuildGallery creates the camera and one cell per registry entry but does
 * not place the cells. GalleryView does that from the screen size on its first Update, and again
 * whenever the size changes. Between layouts only the camera moves. The view's cell list links the
 * two halves and has to be filled before that first Update.
 */
#include "app/Gallery.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace app {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kCell = 1.0f;  // world units per gallery cell

// Lays the sprites out to fit the screen and lets the viewer pan and zoom.
class GalleryView : public engine::ComponentOf<GalleryView> {
  public:
    int columns = 1, rows = 1;
    std::vector<engine::GameObject*> cells;

    void Update() override {
        Vector2 screen{static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height())};
        // A new screen size also throws away the viewer's pan and zoom, since Layout puts the
        // camera back to the whole sheet.
        if (screen.x != laidOutFor_.x || screen.y != laidOutFor_.y) Layout(screen);
        auto* cam = GetComponent<engine::Camera>();
        if (!cam) return;
        Vector3 pos = transform().localPosition;
        // orthographicSize is half the view's height in world units, so a size of 5 on a screen
        // 1000 pixels high gives 0.01 units a pixel.
        float unitsPerPixel = 2 * cam->orthographicSize / screen.y;
        if (engine::Input::GetMouseButtonDown(0)) last_ = engine::Input::mousePosition().xy();
        if (engine::Input::GetMouseButton(0)) {
            Vector2 now = engine::Input::mousePosition().xy();
            Vector2 d = now - last_;
            // The camera moves against the drag, so the sheet follows the pointer.
            pos.x -= d.x * unitsPerPixel;
            pos.y -= d.y * unitsPerPixel;
            last_ = now;
        }
        // One wheel step up shrinks the view to 0.9 of its size; the limits are the whole sheet
        // and 0.15 of it.
        float wheel = engine::Input::mouseScrollDelta().y;
        if (wheel != 0)
            cam->orthographicSize = std::clamp(cam->orthographicSize * std::pow(0.9f, wheel),
                                               fitSize_ * 0.15f, fitSize_);
        // Keep the sheet on screen.
        Vector2 half = cam->HalfExtents(screen);
        Vector2 sheet{columns * kCell * 0.5f, rows * kCell * 0.5f};
        // With no room to pan, the axis is centred; this also keeps clamp from getting a lower
        // bound above its upper one.
        auto limit = [](float v, float room) {
            return room <= 0 ? 0.0f : std::clamp(v, -room, room);
        };
        pos.x = limit(pos.x, sheet.x - half.x);
        pos.y = limit(pos.y, sheet.y - half.y);
        transform().localPosition = pos;
    }

  private:
    void Layout(Vector2 screen) {
        laidOutFor_ = screen;
        int n = static_cast<int>(cells.size());
        float aspect = screen.x / screen.y;
        // Six cells at aspect 2 start with ceil(sqrt(12)) = 4 columns and 2 rows; three columns
        // hold them in the same rows, so the loop below drops one. An empty sheet still counts as
        // one by one.
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * aspect))));
        rows = std::max(1, (n + columns - 1) / columns);
        while (columns > 1 && (columns - 1) * rows >= n) --columns;
        for (int i = 0; i < n; ++i) {
            int cx = i % columns, cy = i / columns;
            cells[i]->transform().localPosition = {(cx - (columns - 1) * 0.5f) * kCell,
                                                   ((rows - 1) * 0.5f - cy) * kCell, 0};
        }
        auto* cam = GetComponent<engine::Camera>();
        // Fit the whole sheet, whichever side is the tighter one.
        fitSize_ = std::max(rows * kCell * 0.5f, columns * kCell * 0.5f / aspect) * 1.02f;
        // Half the width is divided by the aspect to compare it with half the height: 3 columns by
        // 2 rows at aspect 2 give max(1, 0.75) * 1.02 = 1.02.
        cam->orthographicSize = fitSize_;
        transform().localPosition = {0, 0, -10};
    }

    Vector2 laidOutFor_{-1, -1};
    Vector2 last_;
    float fitSize_ = 5;
};

}  // namespace

void BuildGallery(engine::Scene& scene) {
    engine::GameObject* camObj = scene.CreateObject("GalleryCamera");
    camObj->tag = "MainCamera";
    camObj->transform().localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->backgroundColor = {0.16f, 0.18f, 0.24f, 1};
    auto* view = camObj->AddComponent<GalleryView>();

    engine::GameObject* sheet = scene.CreateObject("Sheet");
    for (auto& [name, info] : engine::SpriteRegistry::all()) {
        engine::GameObject* cell = scene.CreateObject(name, sheet);
        engine::GameObject* pic = scene.CreateObject("Picture", cell);
        auto* sr = pic->AddComponent<engine::SpriteRenderer>();
        sr->sprite = name;
        // Fit the picture into the upper part of the cell, keeping its shape.
        Vector2 size = sr->sprite.worldSize();
        float room = kCell * 0.72f;
        // The tighter side decides: a 2 by 1 sprite gets k = 0.36 and is drawn 0.72 by 0.36. The
        // floor of 1e-3 avoids dividing by zero for a sprite without size.
        float k = std::min(room / std::max(size.x, 1e-3f), room / std::max(size.y, 1e-3f));
        pic->transform().localScale = {k, k, 1};
        Vector2 pivot = info.pivot;
        // Centre the picture's box whatever its pivot.
        pic->transform().localPosition = {(pivot.x - 0.5f) * size.x * k,
                                          0.08f + (pivot.y - 0.5f) * size.y * k, 0};
        engine::GameObject* label = scene.CreateObject("Name", cell);
        label->transform().localPosition = {0, -kCell * 0.4f, 0};
        auto* text = label->AddComponent<engine::TextMesh>();
        text->text = name;
        text->fontSize = 100;
        // Long names get smaller letters so that each stays inside its cell.
        float width = 0.6f * static_cast<float>(name.size());
        // Up to 15 letters keep the full 0.1; 20 letters count as 12 wide and get 0.92 / 12, about
        // 0.077.
        text->characterSize = std::min(0.1f, 0.92f * kCell / std::max(width, 1.0f));
        text->color = {0.92f, 0.94f, 1.0f, 1};
        text->sortingOrder = 1;
        view->cells.push_back(cell);
    }
}

}  // namespace app
