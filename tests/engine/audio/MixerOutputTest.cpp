// The SDL2_mixer output with SDL's sound drivers that need no sound card: "dummy" plays in real
// time and reports the end of a voice; "disk" writes what would be heard, master volume applied.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioOutput.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/support/SceneTestContext.h"

using engine::MixerAudioOutput;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

bool waitUntilSilent(const MixerAudioOutput& out, std::uint64_t voice, double seconds) {
    for (Uint64 start = SDL_GetTicks64(); SDL_GetTicks64() - start < seconds * 1000;) {
        if (!out.isPlaying(voice)) return true;
        SDL_Delay(5);
    }
    return false;
}

// The loudest sample in a file of S16 samples.
int peak(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8);
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    }
    return loudest;
}

struct Clips {
    testing_support::SceneTestContext ctx;
    std::shared_ptr<const engine::AudioClip> tone;
    Clips() {
        ctx.writeAsset("Tone.wav", audio_test::wav(0.2, 22050, 12000));
        tone = engine::AudioClip::load("Tone", ctx.world().assets());
    }
};

}  // namespace

TEST(MixerOutput, PlaysInRealTimeAndEnds) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Clips clips;
    std::string why;
    auto out = MixerAudioOutput::open(why);
    ASSERT_TRUE(out) << why;
    std::uint64_t voice = out->play(*clips.tone, false, 1.0f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(out->isPlaying(voice));
    EXPECT_TRUE(waitUntilSilent(*out, voice, 3.0));
    // A looping voice goes on until stopped; a stopped one is silent at once.
    std::uint64_t loop = out->play(*clips.tone, true, 0.5f);
    SDL_Delay(300);
    EXPECT_TRUE(out->isPlaying(loop));
    out->stop(loop);
    EXPECT_FALSE(out->isPlaying(loop));
}

TEST(MixerOutput, MasterVolumeZeroIsSilentButStillPlays) {
    Clips clips;
    for (float master : {0.0f, 1.0f}) {
        std::filesystem::path file =
            clips.ctx.assetRoot() / ("out-" + std::to_string(static_cast<int>(master)) + ".raw");
        {
            ScopedEnv driver("SDL_AUDIODRIVER", "disk");
            ScopedEnv target("SDL_DISKAUDIOFILE", file.string());
            std::string why;
            auto out = MixerAudioOutput::open(why);
            ASSERT_TRUE(out) << why;
            out->setMasterVolume(master);
            std::uint64_t voice = out->play(*clips.tone, false, 1.0f);
            EXPECT_TRUE(out->isPlaying(voice));
            EXPECT_TRUE(waitUntilSilent(*out, voice, 3.0));
        }
        if (master == 0.0f) {
            EXPECT_EQ(peak(file), 0);
        } else {
            EXPECT_GT(peak(file), 5000);
        }
    }
}
