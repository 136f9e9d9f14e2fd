// The sound manager on the silent output: clips by name, the pool of sources growing and being
// trimmed, the log lines of a missing clip, and the game's own six clips.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/audio/AudioManager.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using testing_support::LogCapture;
using testing_support::SceneTestContext;

namespace {

using audio_test::wav;

// Plays generated clips through the sound manager and checks how its pool of sources changes as
// game time passes. SetUp writes the clip files, installs a trace listener that collects the
// played sounds, and then creates the manager. The tests request sounds, step the context's
// frames, and compare the pool and its busy count with what should be left. The trace listener is
// global and captures the fixture, so TearDown has to remove it before the fixture is gone. The
// closing test works without the fixture, on the game's own assets.
class SoundManager : public ::testing::Test {
protected:
    SceneTestContext ctx{0.1};  // ten frames a second
    // Declared after ctx because it is built on ctx's world. Members are destroyed in reverse
    // order, so the audio system goes before the world it uses.
    engine::AudioSystem audio{ctx.world(), std::make_unique<engine::NullAudioOutput>()};
    AudioManager* manager = nullptr;
    std::vector<std::string> sounds;  // trace lines of sounds played

    void SetUp() override {
        // The lengths are chosen against the 0.6 s waits in the tests: 0.45 s is over by then,
        // while the 2 s clip is still playing.
        ctx.writeAsset("AudioClip/Button_01.wav", wav(0.45));
        ctx.writeAsset("AudioClip/Long.wav", wav(2.0));
        engine::Trace::setListener([this](const engine::TraceRecord& r, const std::string& line) {
            if (r.kind() == "sound") sounds.push_back(line);
        });
        manager = ctx.world().createObject("AudioManager")->addComponent<AudioManager>();
    }
    void TearDown() override { engine::Trace::setListener({}); }

    // A snapshot in pool order. After a trim it may hold pointers to destroyed sources, so compare
    // old entries by address and do not read through them.
    std::vector<engine::AudioSource*> pool() const {
        std::vector<engine::AudioSource*> out;
        for (const auto& ref : manager->Sources())
            out.push_back(ref.get());
        return out;
    }
};

}  // namespace

TEST_F(SoundManager, OverlappingSoundsGrowThePoolAndTheFirstEndTrimsTheIdleSources) {
    ctx.frames(1);  // the manager makes its base source before its first frame
    // The three requests fall in one frame, so no source is free again and each needs its own. The
    // base source is not part of Sources(), which therefore holds exactly three.
    for (int i = 0; i < 3; ++i)
        manager->PlayButtonSound();
    ASSERT_EQ(manager->Sources().size(), 3u);
    EXPECT_EQ(manager->BusySourceCount(), 3);
    manager->PlaySound("Long", 1.0f);
    std::vector<engine::AudioSource*> four = pool();
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[3]->clip->name(), "Long");
    for (engine::AudioSource* s : four)
        EXPECT_EQ(&s->transform().parent()->gameObject(), &manager->gameObject());
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_NE(sounds[0].find(R"("kind":"sound","clip":"Button_01","volume":1)"), std::string::npos) << sounds[0];

    // The reference can still be asked whether its object is alive after the trim; a raw pointer
    // could not.
    engine::ObjectRef first = &four[0]->gameObject();
    ctx.seconds(0.6);  // the three short sounds end together; the first watcher trims
    EXPECT_FALSE(first.alive());
    // Only four[0] goes although three sounds are over: its end trims the pool from four to three,
    // and at three the other endings leave the pool alone.
    EXPECT_EQ(pool(), (std::vector<engine::AudioSource*>{four[1], four[2], four[3]}));
    EXPECT_EQ(manager->BusySourceCount(), 1) << "the long sound still plays";

    ctx.seconds(2.0);  // three sources or fewer: nothing more is trimmed
    EXPECT_EQ(manager->Sources().size(), 3u);
    EXPECT_EQ(manager->BusySourceCount(), 0);
    manager->PlayButtonSound();
    EXPECT_EQ(pool()[0], four[1]) << "the first idle source is taken";
    EXPECT_TRUE(four[1]->isPlaying());
}

TEST_F(SoundManager, OneSoundAtATimeReusesTheFirstSourceAndNeverTrims) {
    for (int i = 0; i < 5; ++i) {
        manager->PlayButtonSound();
        // 0.6 s outlasts the 0.45 s clip, so the source is idle again before the next request.
        ctx.seconds(0.6);
        ASSERT_EQ(manager->Sources().size(), 1u);
        EXPECT_EQ(manager->BusySourceCount(), 0);
    }
    EXPECT_EQ(sounds.size(), 5u) << "only the request plays, never the source's old clip";
}

TEST_F(SoundManager, AMissingClipLogsTwoLinesAtEveryRequestAndPlaysNothing) {
    LogCapture log;
    manager->PlaySound("Nope", 1.0f);
    EXPECT_EQ(log.count("<color=blue> 未序列化该音效 </color>Nope"), 1);
    EXPECT_EQ(log.count("<color=red> Resources加载失败 </color>Nope"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    // The overload with a position reports the same two lines. The failed lookup is not
    // remembered, so both counts rise from 1 to 2.
    manager->PlaySound("Nope", glm::vec3(1, 2, 3), 1.0f);
    EXPECT_EQ(log.count("未序列化该音效"), 2);
    EXPECT_EQ(log.count("Resources加载失败"), 2);
    // The lookup fails before a source is taken, so the pool stays empty.
    EXPECT_TRUE(manager->Sources().empty());
    EXPECT_TRUE(sounds.empty());
    // A missing clip gives an empty reference, so callers have to test it before use.
    EXPECT_FALSE(manager->PlaySoundLoop("Nope", 1.0f));
}

TEST_F(SoundManager, AClipFoundInTheFolderIsLoadedOnceAndKept) {
    LogCapture log;
    manager->PlaySound("Button_01", glm::vec3(4, 0, 2), 0.5f);
    // The line tells that the clip was not set on the manager; it is logged even though the folder
    // then supplies the clip.
    EXPECT_EQ(log.count("未序列化该音效"), 1);
    EXPECT_TRUE(manager->HasClip("Button_01"));
    EXPECT_EQ(pool()[0]->transform().position(), glm::vec3(4, 0, 2));
    EXPECT_FLOAT_EQ(pool()[0]->volume(), 0.5f);
    // With the file gone, the second request can only succeed from the clip kept in memory.
    std::filesystem::remove(ctx.assetRoot() / "AudioClip/Button_01.wav");
    manager->PlaySound("Button_01", 1.0f);
    EXPECT_EQ(log.count("未序列化该音效"), 1) << "the second request takes the kept clip";
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(SoundManager, ClipsSetOnTheManagerComeFirst) {
    // Both files share a name but differ in length, 0.2 s against 0.45 s, so the length tells
    // which one was played.
    ctx.writeAsset("Other/Button_01.wav", wav(0.2));
    manager->audioClips = {engine::AudioClip::load("Other/Button_01", ctx.world().assets())};
    ctx.frames(1);
    LogCapture log;
    manager->PlayButtonSound();
    EXPECT_EQ(log.count("未序列化该音效"), 0);
    EXPECT_NEAR(pool()[0]->clip->length(), 0.2, 1e-6);
}

TEST_F(SoundManager, AnEmptyFolderPathIsLogged) {
    manager->clipResourcePath.clear();
    LogCapture log;
    // The clip file does exist in the usual folder; with an empty path the lookup gives up and
    // returns an empty clip.
    EXPECT_FALSE(manager->GetClipByName("Button_01"));
    EXPECT_EQ(log.count("<color=blue> Resources路径为空 </color>Button_01"), 1);
}

TEST_F(SoundManager, WithTheMasterVolumeAtZeroSoundsStillPlayOnSources) {
    audio.setMasterVolume(0.0f);
    manager->PlayButtonSound();
    ASSERT_EQ(manager->Sources().size(), 1u);
    // A muted sound still occupies its source and is traced, so the pool behaves the same with the
    // volume at zero.
    EXPECT_TRUE(pool()[0]->isPlaying());
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(SoundManager, ALoopingSoundKeepsItsSourceUntilStopped) {
    engine::ComponentRef<engine::AudioSource> loop = manager->PlaySoundLoop("Button_01", 1.0f);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->loop);
    // Three seconds are more than six lengths of the 0.45 s clip, so a sound that did not loop
    // would have ended long before.
    ctx.seconds(3.0);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(manager->BusySourceCount(), 1);
    loop->stop();
    ctx.frames(1);
    EXPECT_EQ(manager->BusySourceCount(), 0);
}

TEST_F(SoundManager, ALaterManagerTakesOverTheInstance) {
    EXPECT_EQ(AudioManager::Instance(), manager);
    auto* second = ctx.world().createObject("Second")->addComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), second);
    // The old manager is no longer the instance, so its end must not clear the pointer; otherwise
    // the game would lose the manager still in use.
    ctx.world().destroy(&manager->gameObject());
    ctx.frames(1);
    EXPECT_EQ(AudioManager::Instance(), second) << "the old one leaves the instance alone";
    // Destroying the current instance does clear the pointer, so no dangling manager is left
    // behind.
    ctx.world().destroy(&second->gameObject());
    ctx.frames(1);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST(GameSounds, TheSixClipsAreFoundUnderAudioClipAndAreShort) {
    SceneTestContext ctx(TWOFOLD_TEST_ASSETS, 0.1);
    engine::AudioSystem audio{ctx.world(), std::make_unique<engine::NullAudioOutput>()};
    auto* manager = ctx.world().createObject("AudioManager")->addComponent<AudioManager>();
    LogCapture log;
    for (const char* name : {"Button_01", "level_complete", "Win", "Fail", "Cash_Appear", "CashCounter"}) {
        AudioManager::Clip clip = manager->GetClipByName(name);
        // This has to stop the test, because the length checks below read through the clip.
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.03) << name;
        EXPECT_LT(clip->length(), 2.0) << name;
    }
    EXPECT_EQ(log.count("Resources加载失败"), 0);
}
