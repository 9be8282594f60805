#pragma once
// Music and sound effects. Effects are played by name from anywhere with the
// static Shot(); each name sounds at most once per mixBufferClearDelay, so a
// bomb that crushes twenty chips in one frame gives one crush, not twenty.
// Music changes fade out and in. The player's volumes and the two mutes live
// in the preferences store ("Music Volume", "SFX Volume", "Mute", "SFX Mute").
//
// The object's first audio source plays the music, its second the effects.

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/FrameTask.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"

namespace engine {
class Scene;
struct SoundManifest;
}  // namespace engine

struct MusicTrack {
    std::string name;
    std::string track;  // clip; empty for none
};

struct Sound {
    std::string name;
    std::vector<std::string> clips;  // one is picked at random each time
};

class AudioAssistant : public engine::ComponentOf<AudioAssistant> {
  public:
    static AudioAssistant* main;
    static std::vector<std::string> mixBuffer;
    static float mixBufferClearDelay;

    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sfx;
    std::vector<MusicTrack> tracks;
    std::vector<Sound> sounds;
    bool mute = false;
    // The sound effects' mute, beside the music's.
    bool sfxMute = false;
    bool quiet_mode = false;
    std::string currentTrack;

    // The audio object with its two sources, its lists filled from the manifest.
    static AudioAssistant* Create(engine::Scene& scene, const engine::SoundManifest& manifest);
    void SetContent(const engine::SoundManifest& manifest);

    // Stored settings; missing keys read as 0.5 and 1.0.
    float musicVolume() const;
    void setMusicVolume(float v);
    float sfxVolume() const;
    void setSfxVolume(float v);
    // What the music plays at outside fades.
    float fullMusicVolume() const;

    // Safe with no assistant: then nothing plays.
    static void Shot(const std::string& clip);
    // That variant of the effect (the last one past the end) instead of one at
    // random: effects that climb, such as the match sound through a chain.
    static void Shot(const std::string& clip, int variant);
    void PlayMusic(const std::string& trackName);
    void MuteButton();
    void SFXMuteButton();
    void ChangeMusicVolume(float v);
    void ChangeSFXVolume(float v);

    // Fades the music out, switches to `to` (empty: none) and fades it in.
    engine::FrameTask CrossFade(std::string to);
    engine::FrameTask MixBufferRoutine();

    // Buttons and sliders of the content bind to these names.
    bool Invoke(std::string_view operation, const std::any& argument) override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    const Sound* GetSoundByName(const std::string& name) const;
};
