#pragma once
// What plays audio sources: the back end installs one when it has a device.
// Without one, sources keep their state and a record of what they would have
// played, so the game runs (and is tested) silent.

#include <string>

namespace engine {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // A source (by id) starts its clip, replacing what it played.
    virtual void Play(int sourceId, const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int sourceId) = 0;
    virtual void SetVolume(int sourceId, float volume) = 0;
    virtual bool IsPlaying(int sourceId) const = 0;
    // A clip that plays to its end over whatever else plays.
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    // Length in seconds, or a negative number when unknown.
    virtual float ClipLength(const std::string& clip) const = 0;

    static AudioOutput* current();
    static void Install(AudioOutput* output);  // null to go silent
};

}  // namespace engine
