#pragma once
// One piece on the board: its cell, colour and kind, and the flags through which
// the session's tasks coordinate (busy, destroying, gravity).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/Side.h"
#include "chips/Clip.h"
#include "chips/IAnimateChip.h"
#include "chips/IChipLogic.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RefList.h"
#include "engine/anim/AnimationPlayer.h"

class Slot;

class Chip : public engine::ComponentOf<Chip>, public IAnimateChip {
  public:
    // The cell holding the chip; none while detached. Kept in step by Slot::setChip.
    engine::Ref<Slot> slot;
    std::string chipType = "None";
    // Colour id: 0..5 index colors and chipTypes; universalColorId matches every
    // colour; uncoloredId never matches.
    std::int32_t id = 0;
    std::int32_t powerId = 0;
    bool move = false;
    bool destroyable = true;
    // Stamp of the last landing (SessionAssistant::GetMovementID).
    std::int32_t movementID = 0;
    engine::Vector3 impulse;
    float velocity = 0;
    bool _busy = false;
    bool _gravity = true;
    bool destroying = false;
    engine::Vector3 lastPosition;
    engine::Vector3 zVector;
    // The kind component on the same object, found at set-up.
    IChipLogic* logic = nullptr;
    std::function<void()> onPress = [] {};
    std::function<void()> onUnpress = [] {};

    // --- Clips (chips/ChipAnimation.cpp)
    // The template's name/clip pairs; registered with the player at set-up.
    std::vector<Clip> clips_serialized;
    // The animation player on the chip object, found at set-up; it holds the clips.
    engine::Ref<engine::AnimationPlayer> anim;

    // Chips whose busy is true, in the order they became busy. The board is quiet
    // exactly when it is empty.
    static engine::RefList<Chip> busyList;
    // Chips whose gravity is false; while any is listed nothing falls or is generated.
    static engine::RefList<Chip> gravityBlockers;
    static constexpr std::int32_t universalColorId = 10;
    static constexpr std::int32_t uncoloredId = -1;
    // The colours a chip can have; a level plays with at most this many.
    static constexpr int colorCount = 6;
    static constexpr std::array<engine::Color, colorCount> colors{{{0.75f, 0.3f, 0.3f, 1},
                                                                   {0.3f, 0.75f, 0.3f, 1},
                                                                   {0.3f, 0.5f, 0.75f, 1},
                                                                   {0.75f, 0.75f, 0.3f, 1},
                                                                   {0.75f, 0.3f, 0.75f, 1},
                                                                   {0.75f, 0.5f, 0.3f, 1}}};
    static const std::array<std::string, colorCount> chipTypes;
    // The colour's name in template keys; an id outside the table takes the
    // nearest end ("Red" below, "Orange" above).
    static const std::string& ColorName(int id);

    Chip() = default;
    // A copy starts detached and outside the static lists, whatever its original was.
    Chip(const Chip& o);

    bool busy() const { return _busy; }
    void setBusy(bool value);
    bool gravity() const { return _gravity; }
    void setGravity(bool value);

    bool IsMatcheble() const { return IsMatcheble(busyList.empty()); }
    // The same, told whether busyList is empty (a search reading every chip asks once).
    bool IsMatcheble(bool boardQuiet) const {
        if (!logic || !logic->IsMatchable() || IsUncolored() || destroying) return false;
        return boardQuiet || RestsInItsCell();
    }
    bool IsUncolored() const { return id == uncoloredId; }
    bool IsUniversalColor() const { return id == universalColorId; }
    bool IsColored() const { return id >= 0 && id < static_cast<std::int32_t>(colors.size()); }
    // Rating as a match partner: 1, plus per endangered chip this kind's weight and
    // 10 for each blocked straight neighbour of its cell.
    int GetPotencial();
    int GetPotencial(int i);
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack);

    void ParentRemove();
    void DestroyChip();
    // Takes the chip off the board without its destruction effects.
    void HideChip(bool collection = false);
    void Minimize();
    void Reset();

    // Clips (chips/ChipAnimation.cpp). A name the template does not supply makes
    // these do nothing and read as not playing.
    void AnimationInitialize();
    bool HasClip(const std::string& name) const;
    void Play(const std::string& name);
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool IsPlaying() const;
    std::vector<std::string> GetClipNames() override { return {"Flashing", "Awake"}; }

    // --- Motion, hints and score (chips/ChipPhysics.cpp, ChipAnimation.cpp, ChipScore.cpp)
    // The motion task: carries the chip to its cell's centre, passes it on through
    // gravity, lands it, and plays out explosion pushes. Runs for the chip's life.
    engine::FrameTask ChipPhysics();
    // Lets a looping clip finish its current cycle, then stops it.
    void Complete(const std::string& name);
    engine::FrameTask CompleteRoutine(std::string name);
    // A falling chip landed: clip "Hit", sound "ChipHit".
    void OnHit();
    // The hint: flashes until the session's event counter moves past `eventCount`.
    void Flashing(std::int32_t eventCount);
    engine::FrameTask FlashingUntil(std::int32_t eventCount);
    // Ends the hint's flashing at once, its fading undone.
    void StopFlashing();
    // Adds round(scoreC * s) points (halves to even) and shows them in a bubble.
    void SetScore(float s);

    engine::FrameTask DestroyChipRoutine();
    engine::FrameTask HidingRoutine();
    engine::FrameTask MinimizingRoutine();

    // Set-up, when the object made from a template comes into being: clips, then
    // the core set-up, then the "Awake" clip, then the motion task.
    void Awake() override;
    void OnDestroy() override;

    // --- The player's swap (session/PlayerSwap.cpp)
    // Asks the session to swap `chip` with the chip of its cell's neighbour on
    // `side`; nothing without a cell or a neighbour. Board input's handler.
    static void Swap(Chip* chip, Side side);

  protected:
    // The core of the set-up: the kind component and the kind name.
    void SetUp();

  private:
    // Resting in its cell with nothing that could still arrive beside or below.
    bool RestsInItsCell() const;
    // One frame of the motion task; each reports whether the travel ended
    // (landed, or the push died out).
    bool FallStep();
    bool ImpulseStep();
    // The motion task's check at the top of each frame: the resting chip's
    // slowing down, then whether it has to move (or go, without a cell).
    static bool MovesThisFrame(void* chip);
};
