/*
 * Calls Java classes by name through a device's bridge and checks the answers as well as the
 * records the calls leave in the trace. The bridge comes from a Device, whose platform decides
 * whether calls are answered at all. An answer is a variant: a BridgeObject is a handle to an
 * object, and std::monostate means nothing, which is also what a failed call gives, together with
 * a logged error. TraceCapture and LogCapture see only what happens while they live, so where a
 * test creates them decides what it counts.
 */
#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/Device.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::AndroidBridge;
using engine::BridgeObject;
using engine::BridgeValue;
using engine::Device;

// A plug-in class of the game's, as the game hands it to the bridge.
constexpr const char* kPlugin = "org.example.game.Haptics";

// Sets only the platform and the country and leaves the other options at their defaults. A test
// must keep the returned Device alive as long as it uses the bridge reference taken from it.
Device android(std::string country = "TR") {
    engine::DeviceOptions o;
    o.platform = "android";
    o.country = std::move(country);
    return Device(o);
}

// Collects the trace records while it lives (the trace has one listener at a time).
class TraceCapture {
public:
    TraceCapture() {
        // The listener holds this, so the capture must stay in place while it is registered.
        engine::Trace::setListener(
            [this](const engine::TraceRecord& r, const std::string&) { m_records.emplace_back(r.kind(), r.fields()); });
    }
    // An empty function takes the listener off before m_records goes; otherwise the next record
    // would be written into a dead object.
    ~TraceCapture() { engine::Trace::setListener({}); }
    /// The fields of the records of one kind, in order.
    std::vector<std::string> of(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& [k, fields] : m_records) {
            if (k == kind) out.push_back(fields);
        }
        return out;
    }

private:
    // Pairs of kind and fields, in the order they arrived.
    std::vector<std::pair<std::string, std::string>> m_records;
};

TEST(AndroidBridge, AnswersTheDefaultLocale) {
    Device device = android("TR");
    AndroidBridge& bridge = device.bridge();
    BridgeValue locale = bridge.callStatic("java.util.Locale", "getDefault");
    // Stops the test here if the answer is of another type, since std::get would throw on it.
    ASSERT_TRUE(std::holds_alternative<BridgeObject>(locale));
    BridgeObject obj = std::get<BridgeObject>(locale);
    EXPECT_EQ(bridge.className(obj), "java.util.Locale");
    EXPECT_EQ(std::get<std::string>(bridge.call(obj, "getCountry")), "TR");
    // The options give no language, so the test asks only that there is one.
    EXPECT_FALSE(std::get<std::string>(bridge.call(obj, "getLanguage")).empty());
    // The locale was the one live object: the strings read from it leave no handles behind, so the
    // count falls to 0.
    bridge.release(obj);
    EXPECT_EQ(bridge.liveObjects(), 0);

    // Created only now, so that the one error counted is from the call on the released handle.
    testing_support::LogCapture log;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.call(obj, "getCountry")));  // released
    EXPECT_EQ(log.errors(), 1);
}

TEST(AndroidBridge, TheHapticsPluginPlaysOneShortVibrationAndEveryCallIsTraced) {
    Device device = android();
    AndroidBridge& bridge = device.bridge();
    // The bridge has to know the plug-in's class before GetInstance can answer with an object.
    bridge.setHapticsPluginClass(kPlugin);
    TraceCapture trace;
    BridgeValue plugin = bridge.callStatic(kPlugin, "GetInstance", {std::string("VibratorAndroid")});
    ASSERT_TRUE(std::holds_alternative<BridgeObject>(plugin));
    // Of the list, 15 becomes the length in milliseconds and 30 the amplitude. The -1 is seen in
    // the bridge record but not in the vibration record.
    BridgeValue answer =
        bridge.call(std::get<BridgeObject>(plugin), "SetVibrator", {std::vector<std::int64_t>{15, 30}, -1});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(answer));
    // A record's fields begin with a comma, and the list of numbers stays a nested array inside
    // args.
    EXPECT_EQ(trace.of("bridge"), (std::vector<std::string>{
                                      R"(,"class":"org.example.game.Haptics","method":"GetInstance",)"
                                      R"("args":["VibratorAndroid"])",
                                      R"(,"class":"org.example.game.Haptics","method":"SetVibrator",)"
                                      R"("args":[[15,30],-1])",
                                  }));
    EXPECT_EQ(trace.of("vibration"), (std::vector<std::string>{R"(,"source":"plugin","ms":15,"amplitude":30)"}));
}

// The toast as the advertising debug log shows it: activity, context, a String, a callback on
// the UI thread that makes the toast and shows it.
TEST(AndroidBridge, ShowsAToast) {
    Device device = android();
    AndroidBridge& bridge = device.bridge();
    TraceCapture trace;
    auto activity = std::get<BridgeObject>(bridge.getStatic(AndroidBridge::kPlayerClass, "currentActivity"));
    auto context = std::get<BridgeObject>(bridge.call(activity, "getApplicationContext"));
    bool ran = false;
    // The lambda uses the test's locals by reference. That works because the bridge runs it before
    // the call returns, as the check of ran shows.
    bridge.call(activity, "runOnUiThread", {engine::BridgeRunnable([&] {
                    ran = true;
                    BridgeObject text = bridge.newObject("java.lang.String", {std::string("[ads]loaded")});
                    BridgeValue length = bridge.getStatic("android.widget.Toast", "LENGTH_SHORT");
                    BridgeValue toast = bridge.callStatic("android.widget.Toast", "makeText", {context, text, length});
                    bridge.call(std::get<BridgeObject>(toast), "show");
                })});
    EXPECT_TRUE(ran);
    EXPECT_EQ(bridge.shownToasts(), (std::vector<std::string>{"[ads]loaded"}));
    // Three calls lead up to the runnable and four are made inside it: newObject, getStatic,
    // makeText and show. The indices below count on this order.
    ASSERT_EQ(trace.of("bridge").size(), 7u);
    EXPECT_EQ(trace.of("bridge")[0], R"(,"class":"com.twofold.engine.PlayerActivity","field":"currentActivity")");
    // Index 2 comes before the runnable's own calls, so a call is traced before it is carried out.
    EXPECT_EQ(trace.of("bridge")[2], R"(,"class":"android.app.Activity","method":"runOnUiThread","args":["runnable"])");
    // Objects appear in the trace by their class and not by their content, while LENGTH_SHORT was
    // answered as the plain number 0.
    EXPECT_EQ(trace.of("bridge")[5], R"(,"class":"android.widget.Toast","method":"makeText","args":)"
                                     R"([{"object":"android.content.Context"},{"object":"java.lang.String"},0])");
}

TEST(AndroidBridge, NoClassIsTheHapticsPluginUntilTheGameNamesIt) {
    Device device = android();
    AndroidBridge& bridge = device.bridge();
    testing_support::LogCapture log;
    // The same call that succeeds at the end of the test gets nothing and one error as long as no
    // plug-in class is named.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.callStatic(kPlugin, "GetInstance", {std::string("x")})));
    EXPECT_EQ(log.errors(), 1);
    bridge.setHapticsPluginClass(kPlugin);
    EXPECT_TRUE(std::holds_alternative<BridgeObject>(bridge.callStatic(kPlugin, "GetInstance", {std::string("x")})));
}

TEST(AndroidBridge, UnknownCallsAndWrongArgumentsAnswerNothing) {
    Device device = android();
    AndroidBridge& bridge = device.bridge();
    bridge.setHapticsPluginClass(kPlugin);
    testing_support::LogCapture log;
    auto plugin = std::get<BridgeObject>(bridge.callStatic(kPlugin, "GetInstance", {std::string("x")}));
    struct Case {
        const char* what;
        BridgeValue answer;
    };
    // The calls run while the array is built, so every error is already logged when the loop
    // starts to look at the answers.
    const Case cases[] = {
        {"unknown class", bridge.callStatic("com.example.Nope", "run")},
        {"unknown method", bridge.call(plugin, "Explode")},
        {"SetVibrator with one number", bridge.call(plugin, "SetVibrator", {std::vector<std::int64_t>{15}, -1})},
        {"SetVibrator without the -1", bridge.call(plugin, "SetVibrator", {std::vector<std::int64_t>{15, 30}})},
        {"GetInstance without a name", bridge.callStatic(kPlugin, "GetInstance")},
        {"unknown field", bridge.getStatic("android.widget.Toast", "LENGTH_FOREVER")},
        {"a call on the null object", bridge.call(BridgeObject{}, "getCountry")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(c.answer));
    }
    // One error for each case, seven in all. The count is taken before newObject below, so that
    // call cannot change it.
    EXPECT_EQ(log.errors(), static_cast<int>(std::size(cases)));
    // newObject returns a BridgeObject and not a variant, so it reports failure with the null
    // object.
    EXPECT_TRUE(bridge.newObject("java.lang.Thread").isNull());
}

TEST(AndroidBridge, OffAndroidEveryCallIsTracedAndAnswersNothing) {
    for (const char* platform : {"desktop", "ios"}) {
        SCOPED_TRACE(platform);
        engine::DeviceOptions o;
        o.platform = platform;
        Device device(o);
        // Made anew for each platform, so the counts below start from nothing in both rounds.
        TraceCapture trace;
        testing_support::LogCapture log;
        BridgeValue locale = device.bridge().callStatic("java.util.Locale", "getDefault");
        EXPECT_TRUE(std::holds_alternative<std::monostate>(locale));
        // The call is recorded even though the platform cannot answer it.
        EXPECT_EQ(trace.of("bridge").size(), 1u);
        EXPECT_EQ(log.errors(), 1);
        EXPECT_TRUE(trace.of("vibration").empty());
    }
}

}  // namespace
