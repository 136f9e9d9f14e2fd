/*
 * Builds a device from command line options, falling back one by one to the build's platform, a
 * model and screen for that platform, and the locale environment. The platform is settled first
 * because the default model, the default screen and the safe area all depend on it. The safe area
 * is stored, and setScreenSize, which the constructor also uses, keeps it in step with the size.
 * Both vibrate overloads write a trace record and then pass the request to the controller rumble.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <sys/utsname.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/device/LocaleName.h"

namespace engine {
namespace {

std::string trimmed(std::string s) {
    const char* space = " \t\r\n";
    // For text of only white space the first search gives npos, so this erase empties the string.
    // The second search then gives npos too, and npos + 1 wraps to 0, a valid position even in an
    // empty string.
    s.erase(0, s.find_first_not_of(space));
    s.erase(s.find_last_not_of(space) + 1);
    return s;
}

// The desktop's model: the machine's product name where the firmware gives one.
std::string desktopModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    std::getline(in, name);
    // A file that cannot be read leaves the name empty, as does one holding only white space; the
    // system and machine names from uname then serve instead.
    name = trimmed(name);
    if (!name.empty()) return name;
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "desktop";
}

std::string defaultModel(Platform platform) {
    switch (platform) {
        case Platform::Android:
            return "Google Pixel 4";
        case Platform::Ios:
            return "iPhone10,3";
        case Platform::Desktop:
            break;
    }
    return desktopModel();
}

bool isCountryCode(const std::string& s) {
    return s.size() == 2 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace

Device::Device(const DeviceOptions& options) {
    m_platform = nativePlatform();
    if (!options.platform.empty()) {
        if (auto p = parsePlatform(options.platform)) {
            m_platform = *p;
        } else {
            Log::error("unknown platform \"" + options.platform + "\"; running as " + platformName(m_platform));
        }
    }
    m_model = options.deviceModel.empty() ? defaultModel(m_platform) : options.deviceModel;

    int width = options.screenWidth;
    int height = options.screenHeight;
    if (width <= 0 || height <= 0) {
        // Zero by zero means no size was asked for and stays silent. One bad side discards both:
        // 1080 by 0 is logged and replaced by the default pair.
        if (width != 0 || height != 0) Log::error("ignoring a screen size that is not positive");
        defaultScreen(m_platform, width, height);
    }
    setScreenSize(width, height);

    LocaleName locale = LocaleName::parse(LocaleName::environmentLocale());
    m_language = locale.language.empty() ? "en" : locale.language;
    m_country = locale.country;
    if (!options.country.empty()) {
        if (isCountryCode(options.country)) {
            // The parser looks for a country only after a language, so a dummy one goes in front:
            // "tr" becomes "xx_tr" and yields "TR". m_language keeps its value.
            m_country = LocaleName::parse("xx_" + options.country).country;
        } else {
            Log::error("ignoring the country \"" + options.country + "\", which is not two letters");
        }
    }
}

void Device::setScreenSize(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
    m_safeArea = safeAreaFor(m_platform, width, height);
}

void Device::defaultScreen(Platform platform, int& width, int& height) {
    switch (platform) {
        case Platform::Android:
            width = 1080;
            height = 2280;
            return;
        case Platform::Ios:
            width = 1125;
            height = 2436;
            return;
        case Platform::Desktop:
            break;
    }
    width = 540;
    height = 960;
}

// A tall phone screen (2:1 or longer) on iOS has a notch at the top and a home indicator at the
// bottom; the insets are those of the first such phone, scaled with the screen's short side.
ScreenRect Device::safeAreaFor(Platform platform, int width, int height) {
    ScreenRect full{0, 0, width, height};
    if (platform != Platform::Ios || width <= 0 || height <= 0) return full;
    int shortSide = std::min(width, height);
    int longSide = std::max(width, height);
    // Compared in whole numbers: 1125 by 2436 passes, as 2436 is at least 2250, while 1080 by 1920
    // falls short of 2160 and stays full.
    if (longSide < 2 * shortSide) return full;
    double scale = shortSide / 1125.0;
    auto px = [scale](double p) { return static_cast<int>(std::lround(p * scale)); };
    if (height >= width) {
        // At scale 1, 1125 by 2436 gives {0, 102, 1125, 2202}.
        int top = px(132), bottom = px(102);
        return {0, bottom, width, height - top - bottom};
    }
    // Sideways, both ends lose the same width: 2436 by 1125 gives {132, 63, 2172, 1062}.
    int side = px(132), bottom = px(63);
    return {side, bottom, width - 2 * side, height - bottom};
}

void Device::vibrate() {
    Trace::write(TraceRecord("vibration").add("source", "default").add("ms", kDefaultVibrationMs));
    m_rumble.play(1.0f, kDefaultVibrationMs);
}

void Device::vibrate(int milliseconds, int amplitude) {
    // Zero or less becomes 1, so it still asks for a faint rumble. The trace holds the clamped
    // value; 51 plays at strength 0.2.
    amplitude = std::clamp(amplitude, 1, 255);
    Trace::write(TraceRecord("vibration").add("source", "plugin").add("ms", milliseconds).add("amplitude", amplitude));
    m_rumble.play(static_cast<float>(amplitude) / 255.0f, milliseconds);
}

}  // namespace engine
