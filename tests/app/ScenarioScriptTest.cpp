// Reading scenario files: every step kind, and the errors that stop a run before it starts.

#include <gtest/gtest.h>

#include "app/ScenarioScript.h"

using app::parseScenario;
using app::ScenarioScript;
using app::ScenarioStep;
using K = ScenarioStep::Kind;

// Feeds scenario text straight to parseScenario, without starting the program. The result holds
// either a ScenarioScript with its steps in file order or one error string that begins with the
// line at fault, so each test first asserts which of the two it got and then reads it. Valid
// scripts are checked by step kind and by the fields that kind fills; invalid ones by the start of
// their message.
TEST(ScenarioScript, ReadsEveryStepKind) {
    auto parsed = parseScenario(R"(# a comment
{"wait_frames":3}
{"wait_seconds":1.5}
{"wait_real":0.25}
{"wait_for":{"kind":"state","state":"Gaming"},"timeout":5}

{"tap":"GameScreen/BtnReset"}
{"drag":{"dx":120,"dy":-4,"seconds":0.5,"from":[10,20]}}
{"press":[100,200]}
{"release":true}
{"set_pref":{"key":"Coins","int":25}}
{"set_pref":{"key":"Name","string":"ada"}}
{"time_scale":0}
{"pause_app":true}
{"screenshot":"shot.png"}
// the end
{"exit":3}
)");
    // The message after << is evaluated only when the assertion fails, which is when the error
    // string exists; on success std::get for the string would throw.
    ASSERT_TRUE(std::holds_alternative<ScenarioScript>(parsed)) << std::get<std::string>(parsed);
    const auto& s = std::get<ScenarioScript>(parsed).steps;
    std::vector<K> kinds;
    for (const auto& st : s)
        kinds.push_back(st.kind);
    // Comparing the whole list also shows that the two comment lines and the blank one add no
    // step.
    EXPECT_EQ(kinds,
              (std::vector<K>{K::WaitFrames, K::WaitSeconds, K::WaitReal, K::WaitFor, K::Tap, K::Drag, K::Press,
                              K::Release, K::SetPref, K::SetPref, K::TimeScale, K::PauseApp, K::Screenshot, K::Exit}));
    EXPECT_EQ(s[0].number, 3);
    EXPECT_EQ(s[3].line, 5);
    EXPECT_EQ(s[3].timeout, 5.0);
    EXPECT_EQ(s[4].name, "GameScreen/BtnReset");
    EXPECT_EQ(s[5].delta, glm::vec2(120, -4));
    EXPECT_EQ(s[5].from, glm::vec2(10, 20));
    EXPECT_EQ(s[8].prefInt, 25);
    EXPECT_FALSE(s[9].prefIsInt);
    EXPECT_EQ(s[9].prefString, "ada");
    // The exit code sits in the same field as the frame count of wait_frames above.
    EXPECT_EQ(s[13].number, 3);
}

TEST(ScenarioScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule. In the second case a good line comes first, which shows that the
    // count follows the file and that one bad line rejects the whole script. An exit code of 300
    // does not fit the 0 to 255 of a process status.
    for (const Case& c : {
             Case{"{\"jump\":1}", "line 1: unknown step \"jump\""},
             Case{"{\"wait_frames\":1}\n{not json", "line 2: not valid JSON"},
             Case{"{\"wait_frames\":-1}", "line 1: \"wait_frames\" needs a whole number"},
             Case{"{\"wait_frames\":1,\"exit\":0}", "line 1: one step per line"},
             Case{"{\"wait_for\":{\"state\":\"Hall\"}}", "line 1: \"wait_for\" needs an object with a \"kind\""},
             Case{"{\"drag\":{\"dx\":1}}", "line 1: \"drag\" needs numbers"},
             Case{"{\"press\":[1]}", "line 1: \"press\" needs [x, y]"},
             Case{"{\"set_pref\":{\"key\":\"A\",\"int\":1.5}}", "line 1: \"set_pref\" needs \"int\""},
             Case{"{\"exit\":300}", "line 1: \"exit\" needs an exit code"},
             Case{"[1,2]", "line 1: a step must be a JSON object"},
         }) {
        auto parsed = parseScenario(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        EXPECT_EQ(std::get<std::string>(parsed).rfind(c.error, 0), 0u) << std::get<std::string>(parsed);
    }
}

TEST(ScenarioScript, OpenAndKeyStepsNameWhatExists) {
    auto parsed = parseScenario("{\"open\":\"PausedScreen\"}\n{\"open\":\"FailScreen\"}\n{\"key\":\"F1\"}\n");
    ASSERT_TRUE(std::holds_alternative<ScenarioScript>(parsed)) << std::get<std::string>(parsed);
    const auto& s = std::get<ScenarioScript>(parsed).steps;
    // Stops here on a wrong count, as the indexing below would otherwise read past the end.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, K::Open);
    EXPECT_EQ(s[0].name, "PausedScreen");
    EXPECT_EQ(s[1].kind, K::Open);  // known, even while it is not built: the run says so
    EXPECT_EQ(s[2].kind, K::Key);
    EXPECT_EQ(s[2].name, "F1");

    struct Case {
        const char* text;
        const char* error;
    };
    // Names are matched with their case, so pausedscreen is refused although PausedScreen is
    // accepted above. The expected text stops after the first known screen, leaving the rest of
    // that list free to change.
    for (const Case& c : {
             Case{"{\"wait_frames\":1}\n{\"open\":\"Shop\"}", "line 2: unknown screen \"Shop\" (known: FailScreen,"},
             Case{"{\"open\":\"pausedscreen\"}", "line 1: unknown screen \"pausedscreen\""},
             Case{"{\"open\":3}", "line 1: \"open\" needs a screen name"},
             Case{"{\"key\":\"NoSuchKey\"}", "line 1: \"key\" needs a key name"},
             Case{"{\"key\":\"\"}", "line 1: \"key\" needs a key name"},
         }) {
        auto bad = parseScenario(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(bad)) << c.text;
        EXPECT_EQ(std::get<std::string>(bad).rfind(c.error, 0), 0u) << std::get<std::string>(bad);
    }
}
