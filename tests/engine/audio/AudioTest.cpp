// Audio sources on the silent output: how long a clip plays, looping, stopping, the master
// volume, clip loading by path and the trace of play requests.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::AudioClip;
using engine::AudioSource;
using testing_support::SceneTestContext;

namespace {

struct AudioScene {
    SceneTestContext ctx{0.1};  // ten frames a second
    engine::AudioSystem audio{ctx.world(), std::make_unique<engine::NullAudioOutput>()};
    AudioSource* source = nullptr;

    AudioScene() {
        ctx.writeAsset("AudioClip/Half.wav", audio_test::wav(0.5));
        source = ctx.world().createObject("Speaker")->addComponent<AudioSource>();
        source->clip = AudioClip::load("AudioClip/Half", ctx.world().assets());
    }
};

}  // namespace

// The usage example: a half-second clip plays for half a second of real time, then stops playing.
TEST(Audio, SourcePlaysForTheClipsLength) {
    AudioScene s;
    ASSERT_TRUE(s.source->clip);
    EXPECT_EQ(s.source->clip->name(), "Half");
    EXPECT_NEAR(s.source->clip->length(), 0.5, 1e-6);
    s.source->play();
    EXPECT_TRUE(s.source->isPlaying());
    s.ctx.frames(4);  // 0.4 s
    EXPECT_TRUE(s.source->isPlaying());
    s.ctx.frames(2);  // 0.6 s
    EXPECT_FALSE(s.source->isPlaying());

    // Real time, not game time: a stopped clock (the pause screen) does not hold sounds.
    s.ctx.world().time().setTimeScale(0.0f);
    s.source->play();
    s.ctx.frames(6);
    EXPECT_FALSE(s.source->isPlaying());
}

// Looping plays until stopped; stopping or disabling ends the sound at once; a source with no
// clip, or a disabled one, plays nothing.
TEST(Audio, LoopStopAndDisable) {
    AudioScene s;
    s.source->loop = true;
    s.source->play();
    s.ctx.frames(20);
    EXPECT_TRUE(s.source->isPlaying());
    s.source->stop();
    EXPECT_FALSE(s.source->isPlaying());

    s.source->play();
    s.source->setEnabled(false);
    EXPECT_FALSE(s.source->isPlaying());
    s.source->play();
    EXPECT_FALSE(s.source->isPlaying());

    s.source->setEnabled(true);
    s.source->clip.reset();
    s.source->play();
    EXPECT_FALSE(s.source->isPlaying());
}

// Master volume 0 silences, but sounds still start, run and end as before.
TEST(Audio, MasterVolumeZeroStillPlays) {
    AudioScene s;
    s.audio.setMasterVolume(0.0f);
    EXPECT_FLOAT_EQ(s.audio.masterVolume(), 0.0f);
    s.source->play();
    EXPECT_TRUE(s.source->isPlaying());
    s.ctx.frames(6);
    EXPECT_FALSE(s.source->isPlaying());
    s.audio.setMasterVolume(3.0f);
    EXPECT_FLOAT_EQ(s.audio.masterVolume(), 1.0f);
    s.source->setVolume(-1.0f);
    EXPECT_FLOAT_EQ(s.source->volume(), 0.0f);
}

// A source that plays on enable starts whenever it is switched on (the pooled sources' way).
TEST(Audio, PlayOnEnable) {
    AudioScene s;
    s.source->setEnabled(false);
    s.source->playOnEnable = true;
    s.source->setEnabled(true);
    EXPECT_TRUE(s.source->isPlaying());
}

// Every play request goes to the trace with the clip's name and the source's volume.
TEST(Audio, PlayRequestsAreTraced) {
    AudioScene s;
    std::vector<std::string> lines;
    engine::Trace::setListener([&](const engine::TraceRecord& r, const std::string& line) {
        if (r.kind() == "sound") lines.push_back(line);
    });
    s.source->setVolume(0.5f);
    s.source->play();
    engine::Trace::setListener({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"kind\":\"sound\",\"clip\":\"Half\",\"volume\":0.5"), std::string::npos) << lines[0];
}

// Clips load by path once, WAV or OGG; a missing clip is logged and plays nothing.
TEST(Audio, ClipLoading) {
    AudioScene s;
    auto again = AudioClip::load("AudioClip/Half", s.ctx.world().assets());
    EXPECT_EQ(again, s.source->clip);

    testing_support::LogCapture log;
    EXPECT_FALSE(AudioClip::load("AudioClip/Missing", s.ctx.world().assets()));
    EXPECT_TRUE(log.contains("AudioClip/Missing"));
    log.clear();
    EXPECT_FALSE(AudioClip::tryLoad("AudioClip/Missing", s.ctx.world().assets()));
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_FALSE(AudioClip::load("../outside", s.ctx.world().assets()));  // refused, never opened

    s.ctx.writeAsset("AudioClip/Broken.wav", "not a sound");
    EXPECT_FALSE(AudioClip::load("AudioClip/Broken", s.ctx.world().assets()));
    EXPECT_TRUE(log.contains("not a sound this engine reads"));

    // A minimal Ogg Vorbis stream: identification header at 44100 Hz, last page at 66150 samples.
    std::string ogg = "OggS";
    ogg.append(24, '\0');
    ogg += std::string("\x01vorbis", 7) + std::string(4, '\0') + std::string(1, '\x01');
    ogg += std::string("\x44\xac\x00\x00", 4) + std::string(16, '\0');
    std::string last = "OggS";
    last += std::string(2, '\0');
    last += std::string("\x66\x02\x01\x00\x00\x00\x00\x00", 8);  // 0x010266 = 66150
    last.append(20, '\0');
    s.ctx.writeAsset("AudioClip/Tone.ogg", ogg + last);
    auto tone = AudioClip::load("AudioClip/Tone", s.ctx.world().assets());
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->length(), 1.5, 1e-9);
}

// Sources come from templates with their clip named by path.
TEST(Audio, SourceFromTemplate) {
    engine::registerAudioTypes();
    AudioScene s;
    s.ctx.writeAsset("Speaker.json", R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "fields": {"clip": "AudioClip/Half", "volume": 0.25, "loop": true}}]}]})");
    engine::GameObject* o = s.ctx.world().instantiate("Speaker");
    ASSERT_NE(o, nullptr);
    auto* src = o->getComponent<AudioSource>();
    ASSERT_TRUE(src->clip);
    EXPECT_EQ(src->clip->name(), "Half");
    EXPECT_FLOAT_EQ(src->volume(), 0.25f);
    EXPECT_TRUE(src->loop);
}
