/*
 * Keeps each source's playing state and passes its calls on to the one installed AudioOutput, if
 * there is one. Starting a clip or a one-shot first adds it to a history shared by all sources,
 * then reaches the output, so the record is the same with or without a device. The output knows a
 * source only by its id, which later volume changes and stops use to find what it plays.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

namespace {
AudioOutput*& output() {
    static AudioOutput* o = nullptr;
    return o;
}
std::vector<PlayedSound>& historyList() {
    static std::vector<PlayedSound> h;
    return h;
}
void Record(const std::string& clip, float volume, bool oneShot) {
    auto& h = historyList();
    // At 256 entries the oldest one goes before the new one is added, so the list never grows past
    // 256.
    if (h.size() >= 256) h.erase(h.begin());
    h.push_back({clip, volume, oneShot, Time::unscaledTime()});
}
}  // namespace

AudioOutput* AudioOutput::current() {
    return output();
}
void AudioOutput::Install(AudioOutput* o) {
    output() = o;
}

int AudioSource::NextId() {
    static int next = 0;
    return ++next;
}

AudioSource::AudioSource() : id_(NextId()) {}

// The copy takes the settings but gets its own id and starts out not playing, so stopping it
// cannot stop the original's clip.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o),
      clip(o.clip),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      mute(o.mute),
      id_(NextId()),
      volume_(o.volume_) {}

AudioSource::~AudioSource() {
    if (playing_ && AudioOutput::current()) AudioOutput::current()->Stop(id_);
}

// The clamped volume is stored even while muted; the output is then sent 0.
void AudioSource::setVolume(float v) {
    volume_ = Mathf::Clamp01(v);
    if (playing_ && AudioOutput::current()) AudioOutput::current()->SetVolume(id_, Effective());
}

void AudioSource::Play() {
    if (clip.empty()) {
        Stop();
        return;
    }
    playing_ = true;
    Record(clip, Effective(), false);
    if (auto* out = AudioOutput::current()) out->Play(id_, clip, loop, Effective());
}

// The early return lets OnDisable and OnDestroy both call this while the output is told only once.
void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto* out = AudioOutput::current()) out->Stop(id_);
}

void AudioSource::PlayOneShot(const std::string& c, float volumeScale) {
    if (c.empty()) return;
    // A volume of 0.5 with a scale of 3 gives 1.5, which is clamped to 1.
    float v = Mathf::Clamp01(Effective() * volumeScale);
    Record(c, v, true);
    if (auto* out = AudioOutput::current()) out->PlayOneShot(c, v);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (auto* out = AudioOutput::current()) return out->IsPlaying(id_);
    // Silent: a looping clip plays until stopped, any other one is over at once.
    return loop;
}

const std::vector<PlayedSound>& AudioSource::history() {
    return historyList();
}
void AudioSource::ClearHistory() {
    historyList().clear();
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
