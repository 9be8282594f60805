#pragma once
// A piece of the interface that pages show and hide, each way optionally
// through a clip of its own animation player. While a clip runs the panel
// counts in `uiAnimation`; page switches and the game's flows hold back until
// that count is back at zero, so no screen starts while another still moves.

#include <string>

#include "engine/Component.h"
#include "engine/FrameTask.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"

class CPanel : public engine::ComponentOf<CPanel> {
  public:
    // Panels whose clip is running right now.
    static int uiAnimation;

    // A frozen panel is left alone by page switches; cleared when it becomes active.
    bool freez = false;
    // Clip names; empty for none (the panel then appears or goes at once).
    std::string hide;
    std::string show;
    // The clip of the last visibility change; empty while none.
    std::string currentClip;
    engine::Ref<engine::AnimationPlayer> anim;
    // The map's exit button, shown only while the "LevelList" panel is the one
    // that became active last.
    engine::Ref<engine::GameObject> exitLvlMapBtn;

    bool isPlaying() const { return _isPlaying; }
    void setIsPlaying(bool value);

    void SetVisible(bool visible, bool immediate);
    // Starts the clip unless one is already running.
    void PlayClip(const std::string& clip);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Play(const std::string& clip);
    engine::FrameTask PlayClipRoutine(std::string clip);
    engine::AnimationPlayer* Player();

    bool _isPlaying = false;
};
