/*
 * Builds devices from options and checks the platform, model, screen, safe area and locale they
 * report, and the trace records of their vibrations. An empty string or a zero size in the options
 * means "not given", and the device then falls back on a default or on the environment.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Trace.h"
#include "engine/device/Device.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Device;
using engine::DeviceOptions;
using engine::Platform;
using engine::ScreenRect;

// Everything but the platform may be left out; those arguments then stay empty or zero.
DeviceOptions options(std::string platform, std::string model = {}, int w = 0, int h = 0, std::string country = {}) {
    DeviceOptions o;
    o.platform = std::move(platform);
    o.deviceModel = std::move(model);
    o.screenWidth = w;
    o.screenHeight = h;
    o.country = std::move(country);
    return o;
}

TEST(Device, OptionsChooseThePlatformModelScreenAndCountry) {
    Device d(options("android", "SM-G991B", 1080, 2400, "tr"));
    EXPECT_EQ(d.platform(), Platform::Android);
    EXPECT_TRUE(d.isAndroid());
    EXPECT_EQ(d.model(), "SM-G991B");
    EXPECT_EQ(d.screenWidth(), 1080);
    EXPECT_EQ(d.screenHeight(), 2400);
    EXPECT_EQ(d.safeArea(), (ScreenRect{0, 0, 1080, 2400}));
    // Given as "tr", the country comes back in capitals.
    EXPECT_EQ(d.country(), "TR");
}

TEST(Device, EmptyOptionsGiveTheRealPlatformAndAUsualScreen) {
    Device d;
    EXPECT_EQ(d.platform(), engine::nativePlatform());
    EXPECT_FALSE(d.model().empty());
    EXPECT_GT(d.screenWidth(), 0);
    EXPECT_GT(d.screenHeight(), d.screenWidth());  // a phone held upright

    Device ios(options("ios"));
    EXPECT_EQ(ios.model(), "iPhone10,3");
    EXPECT_EQ(ios.screenWidth(), 1125);
    EXPECT_EQ(ios.screenHeight(), 2436);
}

TEST(Device, TheCountryComesFromTheLocaleUnlessGiven) {
    const char* saved = getenv("LC_ALL");
    // The value is copied because a later setenv may change or free the text that getenv points
    // to.
    std::string keep = saved ? saved : "";
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    Device fromLocale(options("desktop"));
    Device given(options("desktop", {}, 0, 0, "US"));
    setenv("LC_ALL", "C.UTF-8", 1);
    Device none(options("desktop"));
    // Restored before the checks, so they also show that each Device read the environment when it
    // was made. A variable that was unset is removed again, not set to empty.
    if (saved) {
        setenv("LC_ALL", keep.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    EXPECT_EQ(fromLocale.country(), "BR");
    EXPECT_EQ(fromLocale.language(), "pt");
    EXPECT_EQ(given.country(), "US");
    // The option replaces only the country; the language still comes from pt_BR.
    EXPECT_EQ(given.language(), "pt");
    EXPECT_EQ(none.country(), "");
    // The C locale names neither: the country stays empty, while the language falls back to "en".
    EXPECT_EQ(none.language(), "en");
}

TEST(Device, OptionsThatMakeNoSenseAreLoggedAndIgnored) {
    testing_support::LogCapture log;
    Device d(options("windows-phone", {}, -5, 100, "Turkey"));
    EXPECT_EQ(d.platform(), engine::nativePlatform());
    // One error each for the unknown platform, the negative width and the country that is not a
    // two-letter code.
    EXPECT_EQ(log.errors(), 3);
    EXPECT_GT(d.screenWidth(), 0);
}

TEST(Device, TallIosScreensKeepClearOfTheNotchAndHomeIndicator) {
    struct Case {
        Platform platform;
        int w, h;
        ScreenRect safe;
    };
    // The rectangle is x, y, width, height, with y counted from the bottom. Upright at 1125x2436,
    // 102 pixels stay free below and 2436 - 102 - 2202 = 132 above. On its side, 132 stay free at
    // both ends and 63 below.
    const Case cases[] = {
        {Platform::Ios, 1125, 2436, {0, 102, 1125, 2202}},
        {Platform::Ios, 2436, 1125, {132, 63, 2172, 1062}},
        {Platform::Ios, 828, 1792, {0, 75, 828, 1620}},
        {Platform::Ios, 750, 1334, {0, 0, 750, 1334}},    // no notch on a 16:9 phone
        {Platform::Ios, 1536, 2048, {0, 0, 1536, 2048}},  // nor on a tablet
        {Platform::Android, 1080, 2280, {0, 0, 1080, 2280}},
        {Platform::Desktop, 540, 960, {0, 0, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(Device::safeAreaFor(c.platform, c.w, c.h), c.safe);
    }
    Device d(options("ios"));
    // The default iOS screen has insets, so a full rectangle here shows that the safe area follows
    // the new size.
    d.setScreenSize(750, 1334);
    EXPECT_EQ(d.safeArea(), (ScreenRect{0, 0, 750, 1334}));
}

TEST(Device, VibrationsGoToTheTrace) {
    std::vector<std::string> lines;
    engine::Trace::setListener([&](const engine::TraceRecord& r, const std::string&) {
        if (r.kind() == "vibration") lines.push_back(r.fields());
    });
    Device d(options("desktop"));
    d.vibrate();
    // An amplitude of 300 is limited to 255; the plain vibrate() above lasts 400 ms and records no
    // amplitude.
    d.vibrate(15, 300);
    // Taken off before lines goes, as the listener writes into it by reference.
    engine::Trace::setListener({});
    EXPECT_EQ(lines, (std::vector<std::string>{R"(,"source":"default","ms":400)",
                                               R"(,"source":"plugin","ms":15,"amplitude":255)"}));
}

}  // namespace
