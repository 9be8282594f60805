/*
 * Turns the engine's play, stop and volume requests into mixer channel calls. Open starts the
 * mixer and installs this object as the engine's output; until it succeeds, and again after Close,
 * the playing calls do nothing. Clips pass through Chunk, which loads a file on first request and
 * keeps it, or remembers that it failed. Sources are tracked by id as a channel plus the chunk
 * started there, because the mixer hands a finished channel to the next sound.
 */
#include "platform/AudioDevice.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"

namespace platform {

namespace {
// Clamps before scaling, so out-of-range volumes become silence or full: 0.5 gives 64 of the
// mixer's 128, and 1.7 gives 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Assembles the bytes by hand so the result doesn't depend on the machine's byte order: 10 02 00
// 00 (hex) is 528. The top byte is widened to unsigned first, since shifting it as an int could
// reach the sign bit.
std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Why a WAVE file holds less sound than it declares, or empty when it is whole
// (or is no WAVE file). The decoder plays such a file cut short without a word.
std::string WaveTruncation(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return "";
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "";
    // Offset of the next unread byte, kept by hand to compare with the file size. With a 16-byte
    // format chunk first, sound data starts at 12 + 8 + 16 + 8 = 44; if it declares 1000 bytes in
    // a 544-byte file, 500 are reported as held.
    std::uint64_t at = 12;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint64_t length = Le32(chunk + 4);
        at += 8;
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (at + length <= size) return "";
            return "its sound data declares " + std::to_string(length) + " bytes, the file holds " +
                   std::to_string(size - at);
        }
        // RIFF chunks are padded to an even length, so a 5-byte chunk moves the offset by 6.
        at += length + (length & 1);
        if (at > size) break;
        in.seekg(static_cast<std::streamoff>(at));
    }
    return "it has no whole sound data";
}
}  // namespace

void AudioDevice::ReportSilent(const std::string& why) {
    static bool said = false;
    if (said) return;
    said = true;
    engine::Log::Warning("No audio device (" + why + "): the game runs silent");
}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open(const std::string& soundsFolder) {
    folder_ = soundsFolder;
    if (open_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ReportSilent(SDL_GetError());
            return false;
        }
        // Remembered so that only a subsystem started here is shut down here.
        subsystemStarted_ = true;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        ReportSilent(Mix_GetError());
        Mix_Quit();
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    engine::AudioOutput::Install(this);
    return true;
}

void AudioDevice::Close() {
    // Uninstalled first, so the engine no longer reaches an output that is being taken down;
    // another output installed since is left alone.
    if (engine::AudioOutput::current() == this) engine::AudioOutput::Install(nullptr);
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
    chunks_.clear();
    sources_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    open_ = false;
}

Mix_Chunk* AudioDevice::Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    // A clip that failed once is not tried again, which also keeps its warning to one.
    if (missing_.count(clip)) return nullptr;
    std::string path = clip.find('/') == 0 ? clip : folder_ + "/" + clip;
    if (std::string cut = WaveTruncation(path); !cut.empty())
        engine::Log::Warning("Sound " + path + " is truncated (" + cut +
                             "): it plays only what is there");
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        missing_.insert(clip);
        engine::Log::Warning("Sound " + path + " cannot be loaded (" + Mix_GetError() + ")");
        return nullptr;
    }
    return chunks_[clip] = c;
}

void AudioDevice::Play(int id, const std::string& clip, bool loop, float volume) {
    if (!open_) return;
    // A source holds at most one channel; its old sound ends even if the new clip can't be loaded.
    Stop(id);
    Mix_Chunk* c = Chunk(clip);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return;
    Mix_Volume(ch, MixVolume(volume));
    sources_[id] = {ch, c};
}

void AudioDevice::Stop(int id) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    // Halts only if the channel still carries this source's chunk; otherwise another clip has
    // taken it over.
    if (open_ && Mix_GetChunk(it->second.channel) == it->second.chunk)
        Mix_HaltChannel(it->second.channel);
    sources_.erase(it);
}

void AudioDevice::SetVolume(int id, float volume) {
    auto it = sources_.find(id);
    if (it == sources_.end() || !open_) return;
    if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk)
        Mix_Volume(it->second.channel, MixVolume(volume));
}

bool AudioDevice::IsPlaying(int id) const {
    auto it = sources_.find(id);
    if (it == sources_.end() || !open_) return false;
    return Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk;
}

// Leaves no entry in sources_, so a one-shot can't be stopped or changed by id afterwards.
void AudioDevice::PlayOneShot(const std::string& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* c = Chunk(clip);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

float AudioDevice::ClipLength(const std::string& clip) const {
    auto it = chunks_.find(clip);
    if (it == chunks_.end() || !open_) return -1;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || freq == 0) return -1;
    // The low byte of an SDL audio format is its bits per sample. Loaded chunks are already in the
    // device's format, so 176400 bytes at 44100 Hz, stereo, 16 bits last 176400 / (44100 * 2 * 2)
    // = 1 second.
    int bytesPerSample = (format & 0xFF) / 8;
    return static_cast<float>(it->second->alen) /
           static_cast<float>(freq * channels * std::max(1, bytesPerSample));
}

}  // namespace platform
