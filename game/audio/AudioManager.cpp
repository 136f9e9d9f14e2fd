/*
 * Turns a sound request into a clip and a pooled source, then watches that source until it falls
 * silent. A name goes through GetClipByName and the clip through PlaySource, which takes a source
 * from GetOneEmptySource; a DisableSource routine then hands the source back and trims the pool.
 * The enabled flag is the pool's only record of whether a source is in use, so a direct call to
 * PlaySource starts no watcher, and its source stays busy until something disables it.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void AudioManager::onCreate() {
    engine::Log::info("[AudioManager] Awake");
    s_instance = this;
}

void AudioManager::onStart() { Init(); }

void AudioManager::onDestroy() {
    // A newer manager may have taken over the instance, so only the current one clears it.
    if (s_instance.get() == this) s_instance.reset();
    if (engine::AudioSource* base = baseSource.get()) world().destroy(base);
}

void AudioManager::Init() {
    // Runs once, from onStart or from the first request for a source, whichever comes first.
    if (m_inited) return;
    m_inited = true;
    engine::GameObject* base = world().createObject("BaseAudioSource", &gameObject());
    auto* source = base->addComponent<engine::AudioSource>();
    source->playOnEnable = true;
    source->loop = false;
    baseSource = source;
    for (const Clip& clip : audioClips) {
        // Clips with the same asset name share one entry, and the later one in the list wins.
        if (clip) audioClipDic[clip->name()] = clip;
    }
}

// --- Playing -------------------------------------------------------------------------------

void AudioManager::PlaySound(std::string_view clipName, float volume) { PlaySound(clipName, glm::vec3(0.0f), volume); }

void AudioManager::PlaySound(std::string_view clipName, const glm::vec3& pos, float volume) {
    PlaySound(GetClipByName(clipName), pos, volume);
}

void AudioManager::PlaySound(const Clip& clip, const glm::vec3& pos, float volume) {
    if (!clip) return;
    startRoutine(DisableSource(PlaySource(clip, false, pos, volume)));
}

engine::ComponentRef<engine::AudioSource> AudioManager::PlaySoundLoop(std::string_view clipName, float volume) {
    return PlaySoundLoop(clipName, glm::vec3(0.0f), volume);
}

engine::ComponentRef<engine::AudioSource> AudioManager::PlaySoundLoop(std::string_view clipName, const glm::vec3& pos,
                                                                      float volume) {
    Clip clip = GetClipByName(clipName);
    if (!clip) return {};
    engine::ComponentRef<engine::AudioSource> source = PlaySource(clip, true, pos, volume);
    // A looping source plays until the caller stops it; the watcher then returns it to the pool.
    // The caller should drop its reference at that point, as the next sound may reuse the source.
    startRoutine(DisableSource(source));
    return source;
}

void AudioManager::PlayButtonSound() { PlaySound("Button_01", 1.0f); }

// --- Clips and sources ---------------------------------------------------------------------

AudioManager::Clip AudioManager::GetClipByName(std::string_view clipName) {
    if (auto it = audioClipDic.find(clipName); it != audioClipDic.end()) return it->second;
    const std::string name(clipName);
    engine::Log::info("<color=blue> 未序列化该音效 </color>" + name);
    if (clipResourcePath.empty()) {
        engine::Log::warning("<color=blue> Resources路径为空 </color>" + name);
        return nullptr;
    }
    Clip clip = engine::AudioClip::tryLoad(clipResourcePath + "/" + name, world().assets());
    if (!clip) {
        engine::Log::warning("<color=red> Resources加载失败 </color>" + name);
        return nullptr;
    }
    // Only a successful load is kept, under the bare name without the folder, so the next lookup
    // ends at the map.
    audioClipDic[name] = clip;
    return clip;
}

engine::ComponentRef<engine::AudioSource> AudioManager::PlaySource(const Clip& clip, bool loop, const glm::vec3& pos,
                                                                   float volume) {
    engine::AudioSource* source = GetOneEmptySource();
    source->transform().setPosition(pos);
    source->loop = loop;
    source->clip = clip;
    source->setVolume(volume);
    source->play();
    return source;
}

engine::AudioSource* AudioManager::GetOneEmptySource() {
    Init();
    for (const auto& ref : audioSourceList) {
        engine::AudioSource* s = ref.get();
        if (!s || s->enabled()) continue;
        // Without its old clip the source's play-on-enable has nothing to start: only the
        // request that took it plays.
        s->clip.reset();
        s->setEnabled(true);
        return s;
    }
    const engine::AudioSource* base = baseSource.get();
    engine::GameObject* object = world().createObject("AudioSource", &gameObject());
    auto* s = object->addComponent<engine::AudioSource>();
    if (base) {
        s->loop = base->loop;
        s->playOnEnable = base->playOnEnable;
        s->setVolume(base->volume());
    }
    audioSourceList.emplace_back(s);
    return s;
}

void AudioManager::DestroyEmptySource() {
    // With emptySourceCount 3, four overlapping sounds grow the pool to four. The first to end
    // finds 4 above 3 and its source is destroyed; the other three end with the pool at 3 and stay
    // for reuse.
    if (static_cast<int>(audioSourceList.size()) <= emptySourceCount) return;
    std::erase_if(audioSourceList, [this](const engine::ComponentRef<engine::AudioSource>& ref) {
        engine::AudioSource* s = ref.get();
        if (!s) return true;
        if (s->enabled()) return false;
        // Each pooled source has an object of its own, so the whole object goes, not just the
        // component.
        world().destroy(&s->gameObject());
        return true;
    });
}

int AudioManager::BusySourceCount() const {
    return static_cast<int>(std::count_if(audioSourceList.begin(), audioSourceList.end(), [](const auto& ref) {
        const engine::AudioSource* s = ref.get();
        return s && s->enabled();
    }));
}

engine::Routine AudioManager::DisableSource(engine::ComponentRef<engine::AudioSource> source) {
    // The reference is tested again after each wait, as the source may have been destroyed
    // meanwhile; the loop then ends and only the trim is left to do.
    while (source && source->isPlaying())
        co_await engine::endOfFrame();
    // Disabling comes before the trim so that this source counts as idle in it.
    if (engine::AudioSource* s = source.get()) s->setEnabled(false);
    DestroyEmptySource();
}

void AudioManager::Bind(engine::TypeRegistry& registry) {
    registry.component<AudioManager>("AudioManager")
        .field("audioClips", &AudioManager::audioClips)
        .field("clipResourcePath", &AudioManager::clipResourcePath)
        .field("emptySourceCount", &AudioManager::emptySourceCount)
        .operation("PlayButtonSound", &AudioManager::PlayButtonSound);
}
