#pragma once
// The level map: a tall picture with one button per level, seen through its
// own camera. Dragging or the mouse wheel pans it (with a glide after a
// drag's release), a pinch or Ctrl + wheel zooms it about the pointer, and a
// short tap on a level button opens that level.

#include <any>
#include <map>
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/FrameTask.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Camera.h"

class MapLocation;

class LevelMap : public engine::ComponentOf<LevelMap> {
  public:
    static LevelMap* main;

    float mapSize = 1024;
    engine::Ref<engine::GameObject> exitConfirmScreen;
    engine::Ref<engine::Camera> mapCamera;
    float spawnOffset = 0.1f;
    engine::Ref<engine::GameObject> content;
    float friction = 10;
    engine::Ref<engine::GameObject> locationTemplate;
    engine::Ref<MapLocation> location;
    // The glide's step, in pixels per sixtieth of a second.
    engine::Vector2 inertion{0, 0};
    bool drag = false;
    engine::Vector2 lastPosition[2] = {{0, 0}, {0, 0}};
    engine::Vector3 clickInfo{0, 0, 0};
    engine::Ref<engine::GameObject> playBtnCanvas;
    std::map<int, engine::Vector2> touches;
    float camSizeMin = 0;
    float camSizeMax = 0;

    void UpdateMapParameters();
    void UpdateMap();
    void Refresh();
    void onBackBtnClick();
    void exitConfirmPlayClicked();
    void exitConfirmExitClicked();
    void OnBeginDrag();
    void OnEndDrag();

    bool Invoke(std::string_view operation, const std::any& argument) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // After a win, on the map: `to`'s button opens (with its animation when
    // the win `unlocked` it) and the player's pin travels along the road from
    // `from` to it. Runs on real time; ends at once without the two buttons.
    engine::FrameTask ShowProgress(int from, int to, bool unlocked);
    // The pin on its way, while ShowProgress runs.
    engine::Ref<engine::GameObject> travellingMarker;

  private:
    void Activate();
    void Deactivate();
    void BackKey();
    void ShowWhereThePlayerIs();
    bool showPlayerPending_ = false;
    // Where the map's camera was when the map was last left.
    std::optional<engine::Vector3> leftAt_;
    void DecktopUpdate();
    void MobileUpdate();
    void Move(engine::Vector2 delta);
    // A drag's step: moves the map and takes the step for the glide; `held`
    // false for the step into a release, which came `stillFor` seconds after
    // the pointer last moved.
    void Pan(engine::Vector2 delta, bool held, double stillFor);
    // When the pointer of the drag being ended was released.
    double releaseTime_ = 0;
    void Zoom(float z);
    // Zoom, keeping the map point under `screenPoint` where it is.
    void ZoomAt(engine::Vector2 screenPoint, float z);
    bool PointerOverInterface() const;
    bool mobile() const;
    engine::Vector2 screenSize() const;
};
