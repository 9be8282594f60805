/*
 * Plays one music track and the sound effects through two audio sources on one object, with
 * volumes and mute flags kept in the preferences. Effects go through the static Shot, which drops
 * a repeat while the name sits in a shared buffer that a background task empties at intervals.
 * Track changes and music muting go through PlayMusic, which starts a fade task. Create adds the
 * sources before the assistant, the looping one first, because Awake takes them by position.
 * Invoke reaches the same methods by operation name.
 */
#include "content/AudioAssistant.h"

#include <algorithm>

#include "content/ProjectParameters.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/SoundManifest.h"

AudioAssistant* AudioAssistant::main = nullptr;
std::vector<std::string> AudioAssistant::mixBuffer;
float AudioAssistant::mixBufferClearDelay = 0.05f;

namespace {

constexpr const char* kMusicVolume = "Music Volume";
constexpr const char* kSfxVolume = "SFX Volume";
constexpr const char* kMute = "Mute";
constexpr const char* kSfxMute = "SFX Mute";
constexpr float kFade = 0.3f;

// any_cast matches only the exact type held, so each number type is tried in turn; with other
// content, out is left as it was.
bool AnyToFloat(const std::any& a, float& out) {
    if (auto* f = std::any_cast<float>(&a)) return out = *f, true;
    if (auto* d = std::any_cast<double>(&a)) return out = static_cast<float>(*d), true;
    if (auto* i = std::any_cast<int>(&a)) return out = static_cast<float>(*i), true;
    return false;
}

}  // namespace

AudioAssistant* AudioAssistant::Create(engine::Scene& scene,
                                       const engine::SoundManifest& manifest) {
    engine::GameObject* o = scene.CreateObject("AudioAssistant");
    auto* musicSource = o->AddComponent<engine::AudioSource>();
    musicSource->loop = true;
    o->AddComponent<engine::AudioSource>();
    auto* a = o->AddComponent<AudioAssistant>();
    a->SetContent(manifest);
    return a;
}

void AudioAssistant::SetContent(const engine::SoundManifest& manifest) {
    tracks.clear();
    sounds.clear();
    for (const auto& t : manifest.tracks) tracks.push_back({t.name, t.file});
    for (const auto& s : manifest.sounds) sounds.push_back({s.name, s.files});
}

float AudioAssistant::musicVolume() const {
    return engine::Prefs::Shared().GetFloat(kMusicVolume, 0.5f);
}
void AudioAssistant::setMusicVolume(float v) {
    engine::Prefs::Shared().SetFloat(kMusicVolume, v);
}
float AudioAssistant::sfxVolume() const {
    return engine::Prefs::Shared().GetFloat(kSfxVolume, 1.0f);
}
void AudioAssistant::setSfxVolume(float v) {
    engine::Prefs::Shared().SetFloat(kSfxVolume, v);
}

// The player's setting is scaled by the project's ceiling: 0.5 under a ceiling of 0.6 plays at
// 0.3. Effects have no such ceiling.
float AudioAssistant::fullMusicVolume() const {
    float max = ProjectParameters::Current().music_volume_max;
    return musicVolume() * max;
}

void AudioAssistant::Awake() {
    main = this;
    auto sources = gameObject()->GetComponents<engine::AudioSource>();
    // Without its two sources the assistant would have nothing to play through.
    while (sources.size() < 2) sources.push_back(gameObject()->AddComponent<engine::AudioSource>());
    music = sources[0];
    sfx = sources[1];

    // Written back so that both keys exist from the first run on.
    setSfxVolume(sfxVolume());
    setMusicVolume(musicVolume());
    ChangeMusicVolume(musicVolume());
    ChangeSFXVolume(sfxVolume());
    mute = engine::Prefs::Shared().GetInt(kMute, 0) == 1;
    sfxMute = engine::Prefs::Shared().GetInt(kSfxMute, 0) == 1;
}

void AudioAssistant::OnEnable() {
    // Deactivating the object ends its tasks; the buffer must keep emptying
    // once it is back, or every effect would stay silent for good.
    mixBuffer.clear();
    StartTask(MixBufferRoutine());
}

void AudioAssistant::OnDestroy() {
    // The assistant that woke last owns main, so an older one must not clear it.
    if (main == this) main = nullptr;
    mixBuffer.clear();
}

const Sound* AudioAssistant::GetSoundByName(const std::string& name) const {
    for (const auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioAssistant::Shot(const std::string& clip) {
    Shot(clip, -1);
}

// A negative variant picks at random; others are capped at the last clip, so with three clips
// variant 5 plays the third. Muted, unknown and empty sounds return before the name is buffered.
void AudioAssistant::Shot(const std::string& clip, int variant) {
    AudioAssistant* a = main;
    if (!a) return;
    const Sound* sound = a->GetSoundByName(clip);
    if (!sound || a->sfxMute) return;
    if (std::find(mixBuffer.begin(), mixBuffer.end(), clip) != mixBuffer.end()) return;
    if (sound->clips.empty()) return;
    mixBuffer.push_back(clip);
    const int count = static_cast<int>(sound->clips.size());
    // Which variant sounds is a matter of looks: it must not move the rules' stream.
    const int i =
        variant < 0 ? engine::Random::Looks().Range(0, count) : std::min(variant, count - 1);
    if (a->sfx) a->sfx->PlayOneShot(sound->clips[static_cast<std::size_t>(i)], 1);
}

// The buffer is emptied on a running clock, not per name, so a name added just before a clearing
// may sound again almost at once. With frames of 0.02 s, t reaches 0.06 after three passes and the
// fourth clears.
engine::FrameTask AudioAssistant::MixBufferRoutine() {
    float t = 0;
    while (true) {
        if (t >= mixBufferClearDelay) {
            mixBuffer.clear();
            t = 0;
        }
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
}

// An empty name fades to silence but leaves currentTrack alone, which is how MuteButton can bring
// the track back. A name not in the list also ends in silence, yet is remembered.
void AudioAssistant::PlayMusic(const std::string& trackName) {
    if (!trackName.empty()) currentTrack = trackName;
    std::string clip;
    for (const auto& t : tracks)
        if (t.name == trackName) clip = t.track;
    StartTask(CrossFade(std::move(clip)));
}

void AudioAssistant::MuteButton() {
    mute = !mute;
    engine::Prefs::Shared().SetInt(kMute, mute ? 1 : 0);
    engine::Prefs::Shared().Save();
    PlayMusic(mute ? std::string() : currentTrack);
}

void AudioAssistant::SFXMuteButton() {
    sfxMute = !sfxMute;
    engine::Prefs::Shared().SetInt(kSfxMute, sfxMute ? 1 : 0);
    engine::Prefs::Shared().Save();
}

void AudioAssistant::ChangeMusicVolume(float v) {
    setMusicVolume(v);
    if (music) music->setVolume(fullMusicVolume());
}

void AudioAssistant::ChangeSFXVolume(float v) {
    setSfxVolume(v);
    if (sfx) sfx->setVolume(sfxVolume());
}

engine::FrameTask AudioAssistant::CrossFade(std::string to) {
    float t = kFade;
    if (music && !music->clip.empty()) {
        while (t > 0) {
            if (!music) co_return;
            // The setting is read on each step, so a volume changed during the fade counts.
            music->setVolume(t * fullMusicVolume());
            t -= engine::Time::unscaledDeltaTime();
            co_await engine::NextFrame();
        }
    }
    if (!music) co_return;
    // A source handed a new clip stops the old one, so the new one starts below.
    if (music->clip != to) {
        music->Stop();
        music->clip = to;
    }
    // mute is read after the fade-out, so a change made meanwhile counts. A muted source still
    // keeps its new clip.
    if (to.empty() || mute) {
        music->Stop();
        co_return;
    }
    t = 0;
    // A track asked for again while it plays goes on from where it was instead of restarting.
    if (!music->isPlaying()) music->Play();
    while (t < kFade) {
        if (!music) co_return;
        music->setVolume(t * fullMusicVolume());
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    if (music) music->setVolume(fullMusicVolume());
}

// A known operation with an unusable argument does nothing and still returns true; false means
// only that the name is unknown.
bool AudioAssistant::Invoke(std::string_view operation, const std::any& argument) {
    float v = 0;
    if (operation == "MuteButton") {
        MuteButton();
    } else if (operation == "SFXMuteButton") {
        SFXMuteButton();
    } else if (operation == "ChangeMusicVolume") {
        if (AnyToFloat(argument, v)) ChangeMusicVolume(v);
    } else if (operation == "ChangeSFXVolume") {
        if (AnyToFloat(argument, v)) ChangeSFXVolume(v);
    } else if (operation == "PlayMusic") {
        if (auto* s = std::any_cast<std::string>(&argument)) PlayMusic(*s);
    } else {
        return false;
    }
    return true;
}
