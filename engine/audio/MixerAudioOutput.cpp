/*
 * Plays clips through SDL2_mixer, which decodes a file when its clip is first played and then
 * reuses the chunk. Every voice gets a new number, and a table records which voice each channel
 * last started. Later calls look the voice up there and do nothing if its channel has been taken
 * over.
 */
#include "engine/audio/MixerAudioOutput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128, rounded: 0.5 gives 64.
int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The reason is copied before the clean-up calls, which could change the mixer's error
        // text.
        why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Created only once the device is open, because the destructor closes it. The constructor is
    // private, so make_unique cannot be used.
    std::unique_ptr<MixerAudioOutput> out(new MixerAudioOutput());
    Mix_AllocateChannels(kChannels);
    out->m_channelVoice.assign(kChannels, 0);
    return out;
}

MixerAudioOutput::~MixerAudioOutput() {
    // Channels must stop before the chunks they read from are freed, and the chunks go before the
    // device is closed.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : m_chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioOutput::chunkFor(const AudioClip& clip) {
    if (auto it = m_chunks.find(clip.file()); it != m_chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file().c_str());
    if (!chunk) Log::error("audio clip " + clip.name() + ": cannot decode " + clip.file() + ": " + Mix_GetError());
    m_chunks[clip.file()] = chunk;  // a failed decode is not retried at every play
    return chunk;
}

std::uint64_t MixerAudioOutput::play(const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
    // The channel is known only after playing starts, and it still has the volume of its previous
    // voice.
    Mix_Volume(channel, mixVolume(volume));
    std::uint64_t voice = m_next++;
    // This retires the channel's former voice. If voice 5 ended on channel 2 and voice 9 starts
    // there, stopping 5 finds no channel and leaves 9 sounding.
    m_channelVoice[static_cast<size_t>(channel)] = voice;
    return voice;
}

int MixerAudioOutput::channelOf(std::uint64_t voice) const {
    if (voice == 0) return -1;
    auto it = std::find(m_channelVoice.begin(), m_channelVoice.end(), voice);
    return it == m_channelVoice.end() ? -1 : static_cast<int>(it - m_channelVoice.begin());
}

void MixerAudioOutput::stop(std::uint64_t voice) {
    int channel = channelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool MixerAudioOutput::isPlaying(std::uint64_t voice) const {
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioOutput::setVolume(std::uint64_t voice, float volume) {
    int channel = channelOf(voice);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

void MixerAudioOutput::setMasterVolume(float volume) { Mix_MasterVolume(mixVolume(volume)); }

}  // namespace engine
