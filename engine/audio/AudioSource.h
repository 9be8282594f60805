#pragma once
// Plays clips (sound files by name, relative to the sounds folder): one clip
// of its own at a time, which may loop and whose volume may change every frame
// (music), and any number of one-shots over it (effects).

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct PlayedSound {
    std::string clip;
    float volume = 0;
    bool oneShot = false;
    double time = 0;  // unscaled time of the frame
};

class AudioSource : public ComponentOf<AudioSource> {
  public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    AudioSource();
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    float volume() const { return volume_; }
    void setVolume(float v);

    void Play();
    void Stop();
    void PlayOneShot(const std::string& clip, float volumeScale = 1);
    bool isPlaying() const;

    int id() const { return id_; }

    // The last sounds started by any source (at most 256), oldest first.
    static const std::vector<PlayedSound>& history();
    static void ClearHistory();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static int NextId();
    float Effective() const { return mute ? 0.0f : volume_; }
    int id_;
    float volume_ = 1;
    bool playing_ = false;
};

}  // namespace engine
