#pragma once
// Sound through the page's Web Audio: every sound file decoded once at
// start-up; each audio source that plays gets a node of its own (the music
// loops, its volume follows the source), one-shots overlap freely. Browsers
// let a page sound only after the player's first touch, click or key: music
// asked for before that starts then, effects before that are skipped.

#include <string>

#include "engine/audio/AudioOutput.h"

namespace platform::web {

class WebAudio : public engine::AudioOutput {
  public:
    ~WebAudio() override;
    // Decodes the folder's sounds and installs itself as the engine's output.
    // False (the game runs silent) when the browser has no Web Audio.
    bool Open(const std::string& soundsFolder);

    void Play(int sourceId, const std::string& clip, bool loop, float volume) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    bool IsPlaying(int sourceId) const override;
    void PlayOneShot(const std::string& clip, float volume) override;
    float ClipLength(const std::string& clip) const override;

  private:
    std::string Path(const std::string& clip) const;
    std::string folder_;
    bool open_ = false;
};

}  // namespace platform::web
