#pragma once
// The stand-in for the bridge to Android classes and objects: static methods, static fields,
// constructors and methods are called by name with arguments, and answered as a device would
// for the calls the game makes:
//   "java.util.Locale": static getDefault; on a locale getCountry, getLanguage, toString.
//   The haptics plug-in, under the class name the game ships it as (setHapticsPluginClass):
//       static GetInstance(name); SetVibrator(long[]{time ms, amplitude 0..255}, -1) plays one
//       short vibration.
//   The toast: the player activity class's static field "currentActivity"; on it
//       getApplicationContext and runOnUiThread(runnable); new "java.lang.String"(text);
//       "android.widget.Toast" static field LENGTH_SHORT / LENGTH_LONG, static makeText(context,
//       text, duration), and show on the toast.
// Anything else, or any call while the device is not Android, is logged as an error and answers
// nothing. Every call goes to the trace as {"kind":"bridge","class":…,"method":…,"args":[…]}
// (static fields as {"kind":"bridge","class":…,"field":…}). Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/device/BridgeValue.h"

namespace engine {

class Device;

class AndroidBridge {
public:
    /// The class of the activity that runs the game, whose static "currentActivity" is the activity.
    static constexpr const char* kPlayerClass = "com.twofold.engine.PlayerActivity";

    explicit AndroidBridge(Device& device) : m_device(device) {}
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    // The game's plug-ins
    /// The class name of the game's haptics plug-in; until it is set no class answers as one.
    void setHapticsPluginClass(std::string className) { m_hapticsClass = std::move(className); }
    const std::string& hapticsPluginClass() const { return m_hapticsClass; }

    // Calls
    BridgeValue callStatic(std::string_view className, std::string_view method, std::vector<BridgeValue> args = {});
    BridgeValue getStatic(std::string_view className, std::string_view field);
    /// Constructs an object of `className`; the null object when the class is unknown.
    BridgeObject newObject(std::string_view className, std::vector<BridgeValue> args = {});
    BridgeValue call(BridgeObject object, std::string_view method, std::vector<BridgeValue> args = {});
    /// Lets go of an object handle; later calls on it fail.
    void release(BridgeObject object);

    // Looking on (tests and the window's toast display)
    bool isLive(BridgeObject object) const { return m_objects.count(object.id) != 0; }
    /// The class of a live object ("" for the null or a released one).
    std::string className(BridgeObject object) const;
    /// Handles not yet released.
    int liveObjects() const { return static_cast<int>(m_objects.size()); }
    /// The texts of every toast shown, in order.
    const std::vector<std::string>& shownToasts() const { return m_toasts; }

private:
    struct Object {
        std::string className;
        std::string text;  // a string's or a toast's text
    };

    BridgeObject make(std::string className, std::string text = {});
    const Object* find(BridgeObject object) const;
    bool available(std::string_view what);
    BridgeValue unknown(std::string_view className, std::string_view method);
    BridgeValue wrongArguments(std::string_view className, std::string_view method);
    void trace(std::string_view className, std::string_view method, const std::vector<BridgeValue>& args) const;
    std::string json(const BridgeValue& value) const;
    std::string textOf(const BridgeValue& value) const;

    Device& m_device;
    std::unordered_map<int, Object> m_objects;
    int m_nextId = 1;
    std::vector<std::string> m_toasts;
    std::string m_hapticsClass;
};

}  // namespace engine
