#pragma once
// Plays short sound effects by name. A clip is found among the clips set on the manager, else
// loaded from the folder clipResourcePath ("AudioClip/<name>") once and kept. Each sound plays on
// a pooled audio source under the manager's object: a source is busy while enabled and idle while
// disabled; a watcher returns it to the pool when its clip ends, and once the pool has grown past
// emptySourceCount every idle source is destroyed. Muting is the master volume's job, not this
// manager's.
//
//   AudioManager::Instance()->PlaySound("level_complete", 1.0f);

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class AudioManager : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    using Clip = std::shared_ptr<const engine::AudioClip>;

    /// The live manager (the latest one created), or nullptr.
    static AudioManager* Instance() { return s_instance.get(); }

    // Scene-set
    std::vector<Clip> audioClips;                // registered at start-up under their asset names
    std::string clipResourcePath = "AudioClip";  // folder of clips that are not registered
    int emptySourceCount = 3;                    // pool size above which idle sources are destroyed

    // Playing
    /// Plays the named clip once at the world origin; volume 0..1.
    void PlaySound(std::string_view clipName, float volume);
    /// Plays the named clip once at pos (world units); a clip that cannot be found plays nothing.
    void PlaySound(std::string_view clipName, const glm::vec3& pos, float volume);
    /// Plays the clip once at pos; nothing without a clip.
    void PlaySound(const Clip& clip, const glm::vec3& pos, float volume);
    /// Plays the named clip looping at the origin (or pos) and returns its source so that the
    /// caller can stop it; an empty reference when the clip cannot be found.
    engine::ComponentRef<engine::AudioSource> PlaySoundLoop(std::string_view clipName, float volume);
    engine::ComponentRef<engine::AudioSource> PlaySoundLoop(std::string_view clipName, const glm::vec3& pos,
                                                            float volume);
    /// The buttons' click: "Button_01" at volume 1.
    void PlayButtonSound();

    // Clips and sources
    /// The registered or cached clip, else the clip loaded from clipResourcePath + "/" + name
    /// (then cached); nullptr with a log line when there is none, looked for again next time.
    Clip GetClipByName(std::string_view clipName);
    /// Takes a source, moves it to pos, sets loop, clip and volume and starts it.
    engine::ComponentRef<engine::AudioSource> PlaySource(const Clip& clip, bool loop, const glm::vec3& pos,
                                                         float volume);
    /// The first idle source of the pool, now busy; or a new busy copy of the base source at the
    /// pool's end.
    engine::AudioSource* GetOneEmptySource();
    /// When the pool holds more than emptySourceCount sources, destroys every idle one.
    void DestroyEmptySource();

    // Looking on (tests, tools)
    /// The pooled sources, in pool order.
    const std::vector<engine::ComponentRef<engine::AudioSource>>& Sources() const { return audioSourceList; }
    /// Sources of the pool that are busy.
    int BusySourceCount() const;
    bool HasClip(std::string_view clipName) const { return audioClipDic.find(clipName) != audioClipDic.end(); }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void Init();
    engine::Routine DisableSource(engine::ComponentRef<engine::AudioSource> source);

    static inline engine::ComponentRef<AudioManager> s_instance;
    engine::ComponentRef<engine::AudioSource> baseSource;  // the template of pooled sources; never plays
    std::vector<engine::ComponentRef<engine::AudioSource>> audioSourceList;
    std::map<std::string, Clip, std::less<>> audioClipDic;
    bool m_inited = false;
};
