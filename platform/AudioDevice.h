#pragma once
// Sound through SDL2_mixer. Each audio source that plays gets a mixer channel
// of its own (the music: one looping track whose volume follows the source
// every frame); one-shots take any free channel and overlap. WAV and OGG files
// are loaded once from the sounds folder. Without a device the game is silent:
// Open() says so once in the log and the engine's sources only record.

#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace platform {

class AudioDevice : public engine::AudioOutput {
  public:
    AudioDevice() = default;
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device and installs itself as the engine's output.
    bool Open(const std::string& soundsFolder);
    void Close();
    bool isOpen() const { return open_; }

    void Play(int sourceId, const std::string& clip, bool loop, float volume) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    bool IsPlaying(int sourceId) const override;
    void PlayOneShot(const std::string& clip, float volume) override;
    float ClipLength(const std::string& clip) const override;

    // Reports the lack of a device (once per run); used when Open fails.
    static void ReportSilent(const std::string& why);

  private:
    Mix_Chunk* Chunk(const std::string& clip);
    bool open_ = false;
    bool subsystemStarted_ = false;
    std::string folder_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> missing_;
    struct Playing {
        int channel;
        Mix_Chunk* chunk;
    };
    std::map<int, Playing> sources_;
};

}  // namespace platform
