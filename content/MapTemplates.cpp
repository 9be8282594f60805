/*
 * Builds the map screen's objects in code and reads the road file that lays them out.
 * RegisterMapTemplates assembles one level button from child objects, whose names "BG" and
 * "Marker" the animation clips use as targets, so a renamed child needs its curves renamed too.
 * ReadMapPath checks the JSON and hands back sizes and points in map pixels.
 * BuildMapLocationTemplate takes those values, converts them to world units and centres them on
 * the location.
 */
#include "content/MapTemplates.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentAssistant.h"
#include "content/JsonFields.h"
#include "content/TemplateParts.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "map/LevelButton.h"
#include "map/MapLocation.h"
#include "map/ScoreStarFromMemory.h"
#include "ui/Rotate.h"
#include "ui/SetSortingLayer.h"

namespace {

// Drawing order on the map, back to front.
constexpr int kPictureOrder = 0;
constexpr int kHaloOrder = 5;
constexpr int kButtonBackOrder = 10;
constexpr int kButtonOrder = 11;
constexpr int kNumberOrder = 12;
constexpr int kStarOrder = 13;
// Shared with LevelButton, like the marker's height below, so template and component cannot drift
// apart.
constexpr int kMarkerOrder = LevelButton::kMarkerOrder;
constexpr float kPixelsPerUnit = 100;
constexpr float kMarkerHeight = LevelButton::kMarkerHeight;

int MapLayer() {
    return engine::LayerMask::NameToLayer("Map");
}

// Copies the parent's layer as it stands at the call, so a template's layer must be set before its
// first child is made. The position is relative to the parent.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name,
                          engine::Vector3 at = {0, 0, 0}) {
    engine::GameObject* o = parent->scene().CreateObject(name, parent);
    o->layer = parent->layer;
    o->transform().localPosition = at;
    return o;
}

// The current level's button breathes and the pin over it bobs.
engine::AnimationClip HighlightClip() {
    // The first and last keys of both curves are equal, so the one-second loop closes without a
    // jump.
    engine::AnimationClip clip("Highlight");
    clip.SetCurve("BG", engine::AnimProperty::Scale, {{0, 1}, {0.5f, 1.12f}, {1, 1}},
                  engine::Interpolation::Smooth);
    // These keys are heights, not offsets: they start from the height at which
    // RegisterMapTemplates places the marker, so the pin does not leap when the clip starts.
    clip.SetCurve("Marker", engine::AnimProperty::PositionY,
                  {{0, kMarkerHeight}, {0.5f, kMarkerHeight + 0.12f}, {1, kMarkerHeight}},
                  engine::Interpolation::Smooth);
    clip.wrapMode = engine::WrapMode::Loop;
    return clip;
}

// A locked button tapped: a quick no from side to side, back upright.
engine::AnimationClip ShakeClip() {
    engine::AnimationClip clip("Shake");
    // The swings alternate sides and shrink, 14, 12, 8, then 4 degrees, within 0.36 seconds.
    clip.SetCurve("BG", engine::AnimProperty::RotationZ,
                  {{0, 0}, {0.06f, 14}, {0.14f, -12}, {0.22f, 8}, {0.3f, -4}, {0.36f, 0}},
                  engine::Interpolation::Smooth);
    return clip;
}

// The next level opening after a win: the button swells and settles.
engine::AnimationClip UnlockClip() {
    engine::AnimationClip clip("Unlock");
    // Grows from 0.7 past full size to 1.35, then returns to 1. Both curves end at 0.45 seconds,
    // so size and tilt come to rest together.
    clip.SetCurve("BG", engine::AnimProperty::Scale, {{0, 0.7f}, {0.2f, 1.35f}, {0.45f, 1}},
                  engine::Interpolation::Smooth);
    clip.SetCurve("BG", engine::AnimProperty::RotationZ, {{0, -20}, {0.25f, 8}, {0.45f, 0}},
                  engine::Interpolation::Smooth);
    return clip;
}

}  // namespace

void RegisterMapTemplates(ContentAssistant& content) {
    engine::GameObject* t = NewTemplate(content, "LevelButton", "Map");
    t->tag = "LevelButton";
    t->layer = MapLayer();
    t->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;

    // The clips scale and turn "BG", and "Face" hangs under it, so both layers of the button move
    // as one. The number, stars, halo and marker are children of the root and stay out of that
    // motion.
    engine::GameObject* bg = Child(t, "BG");
    AddSprite(bg, "level_button_bg", kButtonBackOrder);
    engine::GameObject* face = Child(bg, "Face");
    AddSprite(face, "level_button_unlocked", kButtonOrder);

    engine::GameObject* number = Child(t, "Number", {0, LevelButton::kNumberY, 0});
    auto* text = number->AddComponent<engine::TextMesh>();
    text->fontSize = 100;
    text->characterSize = LevelButton::kNumberSize;
    text->fontStyle = engine::FontStyle::Bold;
    text->sortingOrder = kNumberOrder;

    // Three small stars over the button; the row lights as many as the best score earned.
    engine::GameObject* stars = Child(t, "Stars", {0, -0.55f, 0});
    auto* memory = stars->AddComponent<ScoreStarFromMemory>();
    memory->oneStar = "star_full";
    memory->twoStar = "star_full";
    memory->threeStar = "star_full";
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the x offsets are -0.34, 0 and 0.34, with the middle star 0.06 lower.
        // The names run from "Star1" to "Star3".
        engine::GameObject* s =
            Child(stars, "Star" + std::to_string(i + 1),
                  {(static_cast<float>(i) - 1) * 0.34f, i == 1 ? -0.06f : 0, 0});
        s->transform().localScale = {0.55f, 0.55f, 1};
        AddSprite(s, "star_empty", kStarOrder);
    }

    // Rays turning behind the current level's button (LevelButton::Initialize
    // shows them): over the map's picture, under the button.
    engine::GameObject* halo = Child(t, "Halo");
    auto* rays = AddSprite(halo, "star_glow", kPictureOrder);
    rays->color = {1, 1, 1, 0.9f};
    halo->transform().localScale = {1.9f, 1.9f, 1};
    auto* order = halo->AddComponent<SetSortingLayer>();
    order->sortingLayerName = "Default";
    order->sortingOrder = kHaloOrder;
    halo->AddComponent<Rotate>();
    halo->SetActive(false);

    // Shown over the current level only (LevelButton::Initialize).
    engine::GameObject* marker = Child(t, "Marker", {0, kMarkerHeight, 0});
    AddSprite(marker, "level_marker", kMarkerOrder);
    marker->transform().localScale = {0.8f, 0.8f, 1};
    marker->SetActive(false);

    auto* button = t->AddComponent<LevelButton>();
    button->locked_sprite = "level_button_locked";
    button->unlocked_sprite = "level_button_unlocked";
    auto* anim = t->AddComponent<engine::AnimationPlayer>();
    anim->AddClip(HighlightClip());
    anim->AddClip(ShakeClip());
    anim->AddClip(UnlockClip());
    // Unscaled time keeps the clips running at normal speed even when the game's time is slowed or
    // stopped.
    anim->useUnscaledTime = true;
}

// Stops at the first problem. By then pictureSize may be set and points may hold the entries
// before the bad one, so use the results only after true. Points are appended without clearing the
// vector first.
bool ReadMapPath(const std::string& path, engine::Vector2& pictureSize,
                 std::vector<engine::Vector2>& points, std::vector<LoadProblem>& problems,
                 std::vector<MapPicture>* pictures) {
    nlohmann::json j;
    // The file, a list (of points or pictures), one entry.
    if (!JsonFields::ParseFile(path, j, problems, {3, 1 << 20, 256, 10000})) return false;
    // The negated comparison would refuse a NaN as well. A wrong type gets the same range reason
    // as a number outside 1 to 16384; only an absent key is reported as missing.
    for (const char* key : {"width", "height"})
        if (!j.contains(key) || !j[key].is_number() || !(j[key].get<double>() >= 1) ||
            j[key].get<double>() > 16384) {
            problems.push_back({path, key,
                                j.contains(key) ? engine::json::RangeReason(1.0, 16384.0, j[key])
                                                : std::string("is missing")});
            return false;
        }
    pictureSize = {j["width"].get<float>(), j["height"].get<float>()};
    // Without a "pictures" key the caller's list is left as it was.
    if (pictures && j.contains("pictures")) {
        if (!j["pictures"].is_array()) {
            problems.push_back({path, "pictures", "not a list"});
            return false;
        }
        // Collected apart, so the caller's list is replaced only once every entry and the total
        // have passed.
        std::vector<MapPicture> read;
        float stacked = 0;
        int k = 0;
        for (const auto& p : j["pictures"]) {
            const std::string field = "pictures[" + std::to_string(k++) + "]";
            if (!p.is_object() || !p.contains("sprite") || !p["sprite"].is_string() ||
                !p.contains("height") || !p["height"].is_number()) {
                problems.push_back({path, field, "needs a sprite name and a height"});
                return false;
            }
            // Bounded like the map's own height, so the sum below stays a plain number.
            if (!(p["height"].get<double>() > 0) || p["height"].get<double>() > 16384) {
                problems.push_back({path, field + ".height",
                                    "must be above 0 and at most 16384, is " +
                                        engine::json::Preview(p["height"])});
                return false;
            }
            read.push_back({p["sprite"].get<std::string>(), p["height"].get<float>()});
            stacked += read.back().height;
        }
        // The pictures must cover the map exactly, or the road would run off them.
        if (std::abs(stacked - pictureSize.y) > 0.5f) {
            // Half a pixel of rounding is allowed: for a height of 2000, 1000 + 1000.4 passes and
            // 1000 + 1001 does not. An empty list adds up to 0 and is refused too.
            problems.push_back({path, "pictures",
                                "heights add up to " + std::to_string(static_cast<int>(stacked)) +
                                    ", not the map's height " +
                                    std::to_string(static_cast<int>(pictureSize.y))});
            return false;
        }
        *pictures = std::move(read);
    }
    // An empty list is accepted and yields a location without button anchors.
    if (!j.contains("points") || !j["points"].is_array()) {
        problems.push_back({path, "points", "missing or not a list"});
        return false;
    }
    int i = 0;
    for (const auto& p : j["points"]) {
        // Only the size of the numbers is limited; a point may lie outside the picture.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            std::fabs(p[0].get<double>()) > 1e6 || std::fabs(p[1].get<double>()) > 1e6) {
            problems.push_back(
                {path, "points[" + std::to_string(i) + "]", "not a pair of numbers"});
            return false;
        }
        points.push_back({p[0].get<float>(), p[1].get<float>()});
        ++i;
    }
    return true;
}

engine::GameObject* BuildMapLocationTemplate(ContentAssistant& content, engine::Vector2 pictureSize,
                                             const std::vector<engine::Vector2>& points,
                                             const std::vector<MapPicture>& pictures) {
    engine::GameObject* t = NewTemplate(content, "MapLocation", "Map");
    t->layer = MapLayer();
    // Half sizes in world units: a picture of 1000 by 2000 pixels gives 5 and 10.
    const float halfW = pictureSize.x * 0.5f / kPixelsPerUnit;
    const float halfH = pictureSize.y * 0.5f / kPixelsPerUnit;

    if (pictures.empty()) {
        AddSprite(Child(t, "map"), "map", kPictureOrder);
    } else {
        // Each child sits at the middle of its strip, and bottom climbs by the strip's height.
        // With heights 1200 and 800 the centres are -4 and 6, and the stack ends at 10, the top
        // edge.
        float bottom = -halfH;
        for (const MapPicture& p : pictures) {
            const float h = p.height / kPixelsPerUnit;
            AddSprite(Child(t, p.sprite, {0, bottom + h * 0.5f, 0}), p.sprite, kPictureOrder);
            bottom += h;
        }
    }

    engine::GameObject* buttons = Child(t, "Buttons");
    int n = 0;
    // Names count from 1 in list order. On a 1000 by 2000 picture the first point (250, 500)
    // becomes "Level1" at (-2.5, -5).
    for (engine::Vector2 p : points) {
        // Map pixels from the bottom-left corner; the picture is centred on the location.
        Child(buttons, "Level" + std::to_string(++n),
              {p.x / kPixelsPerUnit - halfW, p.y / kPixelsPerUnit - halfH, 0});
    }
    auto* location = t->AddComponent<MapLocation>();
    // The next location joins at the middle of the top edge and the previous one at the bottom.
    location->nextLocationConnector = Child(t, "NextLocationConnector", {0, halfH, 0});
    location->previousLocationConnector = Child(t, "PreviousLocationConnector", {0, -halfH, 0});
    location->mapRect = engine::Rect(-halfW, -halfH, 2 * halfW, 2 * halfH);
    return t;
}
