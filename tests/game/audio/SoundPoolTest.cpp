// The main scene's sound manager with the shipped clips: a burst of sounds grows the pool, the
// pool is trimmed to its busy sources each time a sound ends while it holds more than three, and
// the three left over are reused by later sounds. Each clip name that is not set on the manager
// is logged once, when it is first loaded from the clip folder.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GamePlay.h"
#include "tests/game/gameplay/ControllerWorld.h"

namespace {

std::vector<std::string> logTexts(const ControllerWorld& w, size_t from) {
    std::vector<std::string> out;
    for (const TracedRecord& r : w.records("log", "", from))
        out.push_back(nlohmann::json::parse(r.line).value("text", ""));
    return out;
}

std::vector<const engine::AudioSource*> pool(const AudioManager& audio) {
    std::vector<const engine::AudioSource*> out;
    for (const auto& ref : audio.Sources())
        out.push_back(ref.get());
    return out;
}

}  // namespace

TEST(SoundPool, ABurstGrowsThePoolWhichShrinksToItsBusySourcesAsSoundsEnd) {
    ControllerWorld w(1);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(w.records("log", "[AudioManager] Awake").size(), 1u);
    ASSERT_TRUE(audio->Sources().empty()) << "nothing played while the level loaded";

    // The six sounds of the game at once, shortest first: 0.06 s … 1.32 s.
    const std::vector<std::string> burst = {"CashCounter", "Button_01", "Cash_Appear", "Fail", "level_complete", "Win"};
    size_t from = w.recordCount();
    for (const std::string& name : burst)
        audio->PlaySound(name, 1.0f);
    EXPECT_EQ(audio->Sources().size(), 6u);
    EXPECT_EQ(audio->BusySourceCount(), 6);
    std::vector<std::string> expectedLog;
    for (const std::string& name : burst)
        expectedLog.push_back("<color=blue> 未序列化该音效 </color>" + name);
    EXPECT_EQ(logTexts(w, from), expectedLog) << "loaded from the clip folder, each logged once";
    EXPECT_EQ(w.records("sound", "", from).size(), 6u);
    const std::vector<const engine::AudioSource*> grown = pool(*audio);

    // Frame by frame: the pool's size right after each sound ends.
    std::map<std::string, double> lengths;
    for (const std::string& name : burst)
        lengths[name] = audio->GetClipByName(name)->length();
    double t0 = w.world().time().gameTime();
    std::vector<std::pair<double, size_t>> changes;  // (game seconds since the burst, pool size)
    size_t last = audio->Sources().size();
    while (w.world().time().gameTime() - t0 < 1.5) {
        w.frames(1);
        if (audio->Sources().size() != last) {
            last = audio->Sources().size();
            changes.emplace_back(w.world().time().gameTime() - t0, last);
        }
    }
    // The three shortest end one by one while the pool is above three: each time only the one just
    // ended is idle, so it goes. The three longest end into a pool of three, which is kept.
    ASSERT_EQ(changes.size(), 3u);
    const double frame = 1.0 / 60.0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(changes[i].second, 5u - i);
        EXPECT_GE(changes[i].first, lengths[burst[i]] - 1e-6) << burst[i];
        EXPECT_LE(changes[i].first, lengths[burst[i]] + 2 * frame) << burst[i];
    }
    EXPECT_EQ(audio->BusySourceCount(), 0);
    const std::vector<const engine::AudioSource*> kept = {grown[3], grown[4], grown[5]};
    EXPECT_EQ(pool(*audio), kept) << "the sources of the three longest sounds stay";
    // The manager's object holds its template source and the pool, nothing else.
    EXPECT_EQ(audio->gameObject().transform().children().size(), 1u + 3u);

    // Later sounds reuse the pool in its order and log nothing: the clips are kept.
    size_t again = w.recordCount();
    audio->PlayButtonSound();
    EXPECT_EQ(pool(*audio), kept);
    EXPECT_TRUE(kept[0]->enabled());
    EXPECT_FALSE(kept[1]->enabled());
    w.seconds(0.2);
    EXPECT_EQ(audio->BusySourceCount(), 0);
    EXPECT_EQ(pool(*audio), kept) << "a pool of three is never trimmed";
    EXPECT_TRUE(logTexts(w, again).empty());
    auto sounds = w.records("sound", "", again);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].line.find(R"("clip":"Button_01")"), std::string::npos);
}

TEST(SoundPool, AWonRunOverlapsItsTwoSoundsOnTwoSources) {
    // level_complete (1.03 s) is still playing when Win starts 1.0 s later: two sources, no trim.
    ControllerWorld w(1);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    w.play().GameSuccess();
    size_t most = 0;
    while (w.records("sound", R"("clip":"Win")").empty()) {
        w.frames(1);
        most = std::max(most, static_cast<size_t>(audio->BusySourceCount()));
    }
    EXPECT_EQ(most, 2u);
    w.seconds(1.5);
    EXPECT_EQ(audio->Sources().size(), 2u);
    EXPECT_EQ(audio->BusySourceCount(), 0);
}
