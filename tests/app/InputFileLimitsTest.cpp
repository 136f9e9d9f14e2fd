// Scenario scripts and recordings given numbers and types they cannot use: each is one error
// naming its line, never a throw, an infinity or a NaN handed to the game.

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/InputReplayer.h"
#include "app/ScenarioScript.h"

namespace {

// One bad input and how its error must begin. Only the start is compared, so the wording after it
// may change without breaking the tests.
struct Case {
    const char* text;
    const char* error;  // the start of the error
};

}  // namespace

TEST(ScenarioScriptLimits, NumbersOutsideTheirRangeAreErrors) {
    // 1e39 is a valid double but beyond the largest float, about 3.4e38, so narrowing it unchecked
    // would not give a usable pixel position. The times are finite doubles too, but far above the
    // limit of 86400 seconds, which is one day.
    for (const Case& c : {
             Case{R"({"press":[1e39,300]})", "line 1: \"press\" needs [x, y] in pixels"},
             Case{R"({"press":[1,1e308]})", "line 1: \"press\" needs [x, y] in pixels"},
             Case{R"({"drag":{"dx":1e39,"dy":0}})", "line 1: \"dx\" and \"dy\" need pixels"},
             Case{R"({"drag":{"dx":1,"dy":0,"from":[-1e300,0]}})", "line 1: \"from\" needs [x, y] in pixels"},
             Case{R"({"drag":{"dx":1,"dy":0,"seconds":1e300}})", "line 1: \"seconds\" needs a number from 0 to"},
             Case{R"({"wait_seconds":1e300})", "line 1: \"wait_seconds\" needs a number from 0 to 86400"},
             Case{R"({"wait_real":1e12})", "line 1: \"wait_real\" needs a number from 0 to 86400"},
             Case{R"({"time_scale":1e39})", "line 1: \"time_scale\" needs a number from 0 to 100"},
             Case{R"({"wait_for":{"kind":"state"},"timeout":1e300})", "line 1: \"timeout\" needs seconds from 0 to"},
         }) {
        auto parsed = app::parseScenario(c.text);
        // The parser returns either its result or an error text. Checking this first matters,
        // since std::get on the other alternative would throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // error begins with the expected text.
        EXPECT_EQ(std::get<std::string>(parsed).rfind(c.error, 0), 0u) << std::get<std::string>(parsed);
    }
}

TEST(RecordingLimits, WrongTypesAndNumbersAreErrorsNamingTheLine) {
    const std::string head = R"({"record":1,"seed":1,"frame_time":0.0166})"
                             "\n";
    // A frame left open inside its events array: each case that uses it adds one event and the
    // closing brackets, so only that event can be at fault.
    const std::string frame = R"({"frame":1,"dt":0.0166,"events":[)";
    for (const Case& c : {
             Case{R"([1])", "line 1: not a JSON object"},
             Case{R"({"record":1,"seed":99999999999,"frame_time":0.0166})", "line 1: \"seed\" must be from 0"},
             Case{R"({"record":1,"seed":1,"frame_time":1e308})", "line 1: \"frame_time\" must be above 0"},
             Case{R"({"record":1,"seed":1,"frame_time":0})", "line 1: \"frame_time\" must be above 0"},
         }) {
        auto parsed = app::parseRecording(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        EXPECT_EQ(std::get<std::string>(parsed).rfind(c.error, 0), 0u) << std::get<std::string>(parsed);
    }
    struct Line {
        std::string text;
        const char* error;
    };
    // The cases cover dt, then the shape of an event, then its fields one at a time. An id of 1e10
    // is a whole number but does not fit in 32 bits, and "mouse" given as 1 is refused because a
    // number is not a boolean.
    const std::vector<Line> frames = {
        Line{R"({"frame":1,"dt":1e308})", "line 2: \"dt\" must be above 0"},
        Line{R"({"frame":1,"dt":-0.1})", "line 2: \"dt\" must be above 0"},
        Line{R"({"frame":1,"dt":0.0166,"events":[7]})", "line 2: an event must be a JSON object"},
        Line{R"({"frame":1,"dt":0.0166,"events":["press"]})", "line 2: an event must be a JSON object"},
        Line{(frame + R"({"kind":5,"x":1,"y":1}]})"), "line 2: an event needs a \"kind\" text"},
        Line{(frame + R"({"kind":"press","x":1e308,"y":1}]})"), "line 2: an event's \"x\" and \"y\""},
        Line{(frame + R"({"kind":"press","x":1,"y":-1e39}]})"), "line 2: an event's \"x\" and \"y\""},
        Line{(frame + R"({"kind":"press","id":"a","x":1,"y":1}]})"), "line 2: an event's \"id\""},
        Line{(frame + R"({"kind":"press","id":1e10,"x":1,"y":1}]})"), "line 2: an event's \"id\""},
        Line{(frame + R"({"kind":"press","id":-1,"x":1,"y":1}]})"), "line 2: an event's \"id\""},
        Line{(frame + R"({"kind":"press","x":1,"y":1,"mouse":1}]})"), "line 2: an event's \"mouse\""},
    };
    for (const Line& c : frames) {
        auto parsed = app::parseRecording(head + c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        EXPECT_EQ(std::get<std::string>(parsed).rfind(c.error, 0), 0u) << std::get<std::string>(parsed);
    }
}

TEST(RecordingLimits, AGoodRecordingStillReads) {
    // Values at the edge that must still pass: the largest 32-bit seed, a negative x with a
    // fraction, and a dt that differs from the header's frame_time.
    auto parsed = app::parseRecording(R"({"record":1,"seed":4294967295,"frame_time":0.0166}
{"frame":1,"dt":0.02,"events":[{"kind":"press","id":3,"x":-20.5,"y":900,"mouse":true}]}
)");
    ASSERT_TRUE(std::holds_alternative<app::InputRecording>(parsed)) << std::get<std::string>(parsed);
    const auto& rec = std::get<app::InputRecording>(parsed);
    EXPECT_EQ(rec.seed, 4294967295u);
    ASSERT_EQ(rec.events.at(1).size(), 1u);
    EXPECT_EQ(rec.events.at(1)[0].id, 3);
    EXPECT_FLOAT_EQ(rec.events.at(1)[0].position.x, -20.5f);
    EXPECT_TRUE(rec.events.at(1)[0].isMouse);
}
