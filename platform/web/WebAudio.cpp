/*
 * Passes the engine's audio calls on to the page, with volumes clamped to 0..1. Open has to
 * succeed first: it hands the folder's sound files to the page and installs this object as the
 * engine's output. Until then playing does nothing, IsPlaying is false and ClipLength is -1.
 */
#include "platform/web/WebAudio.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "platform/web/Browser.h"

namespace platform::web {

WebAudio::~WebAudio() {
    // The engine must not keep a pointer to a destroyed output, but one installed later by
    // somebody else stays.
    if (engine::AudioOutput::current() == this) engine::AudioOutput::Install(nullptr);
}

bool WebAudio::Open(const std::string& soundsFolder) {
    folder_ = soundsFolder;
    if (!match3_audio_init()) {
        engine::Log::Warning("No Web Audio in this browser: the game runs silent");
        return false;
    }
    // With an error code, a folder that cannot be read gives an empty loop instead of an
    // exception, and Open still succeeds.
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(folder_, ec)) {
        std::string ext = f.path().extension().string();
        if (ext == ".wav" || ext == ".ogg" || ext == ".mp3") match3_audio_load(f.path().c_str());
    }
    open_ = true;
    engine::AudioOutput::Install(this);
    return true;
}

// With the folder "sounds", "pop.wav" becomes "sounds/pop.wav", the spelling under which Open
// loaded it; a clip that starts with a slash is used as it is.
std::string WebAudio::Path(const std::string& clip) const {
    return clip.find('/') == 0 ? clip : folder_ + "/" + clip;
}

void WebAudio::Play(int id, const std::string& clip, bool loop, float volume) {
    if (open_)
        match3_audio_play(id, Path(clip).c_str(), loop ? 1 : 0, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::Stop(int id) {
    if (open_) match3_audio_stop(id);
}

void WebAudio::SetVolume(int id, float volume) {
    if (open_) match3_audio_volume(id, std::clamp(volume, 0.0f, 1.0f));
}

bool WebAudio::IsPlaying(int id) const {
    return open_ && match3_audio_playing(id) != 0;
}

void WebAudio::PlayOneShot(const std::string& clip, float volume) {
    if (open_) match3_audio_oneshot(Path(clip).c_str(), std::clamp(volume, 0.0f, 1.0f));
}

float WebAudio::ClipLength(const std::string& clip) const {
    return open_ ? match3_audio_length(Path(clip).c_str()) : -1;
}

}  // namespace platform::web
