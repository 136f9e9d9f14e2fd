/*
 * Answers a small fixed set of Java calls in plain C++, picking each by comparing class and method
 * names. callStatic, getStatic, newObject and call share one order: write a trace record, refuse
 * if the device is not Android, then match the names, and log an error for what does not match.
 * Java objects are entries in m_objects and handles carry only their id, so each use looks the
 * entry up again. A toast goes through the whole chain: currentActivity, getApplicationContext,
 * makeText, then show, which appends its text to m_toasts.
 */
#include "engine/device/AndroidBridge.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"
#include "engine/device/Device.h"

namespace engine {
namespace {

constexpr std::string_view kLocale = "java.util.Locale";
constexpr std::string_view kActivity = "android.app.Activity";
constexpr std::string_view kContext = "android.content.Context";
constexpr std::string_view kString = "java.lang.String";
constexpr std::string_view kToast = "android.widget.Toast";
constexpr int kToastShort = 0;
constexpr int kToastLong = 1;

// Null means either that the argument is missing or that it holds another type, so callers reject
// both with one test. The pointer points into `args` and lasts only as long as that vector is
// unchanged.
template <class T>
const T* arg(const std::vector<BridgeValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

// An integer argument of either width.
std::optional<std::int64_t> integerArg(const std::vector<BridgeValue>& args, std::size_t i) {
    // The two widths are separate alternatives of the value and get_if does not convert between
    // them, so each is tried and the result widened to 64 bits.
    if (auto v = arg<int>(args, i)) return *v;
    if (auto v = arg<std::int64_t>(args, i)) return *v;
    return std::nullopt;
}

}  // namespace

// --- Calls ---------------------------------------------------------------------------------

BridgeValue AndroidBridge::callStatic(std::string_view className, std::string_view method,
                                      std::vector<BridgeValue> args) {
    // Traced before the platform check, so refused calls are on record too.
    trace(className, method, args);
    if (!available(std::string(className) + "." + std::string(method))) return {};
    if (className == kLocale && method == "getDefault") {
        if (!args.empty()) return wrongArguments(className, method);
        return make(std::string(kLocale));
    }
    // An empty m_hapticsClass turns this branch off; without that test an empty class name would
    // match it.
    if (!m_hapticsClass.empty() && className == m_hapticsClass && method == "GetInstance") {
        if (args.size() != 1 || !arg<std::string>(args, 0)) return wrongArguments(className, method);
        return make(m_hapticsClass);
    }
    if (className == kToast && method == "makeText") {
        const BridgeObject* context = arg<BridgeObject>(args, 0);
        // Reading index 2 before the count is checked works because arg gives null past the end.
        // args[1] is indexed directly, so that must stay after the size test. A duration of 0 or 1
        // passes in either integer width; 2 is refused.
        auto duration = integerArg(args, 2);
        if (args.size() != 3 || !context || this->className(*context) != kContext || !duration ||
            (*duration != kToastShort && *duration != kToastLong)) {
            return wrongArguments(className, method);
        }
        return make(std::string(kToast), textOf(args[1]));
    }
    return unknown(className, method);
}

BridgeValue AndroidBridge::getStatic(std::string_view className, std::string_view field) {
    TraceRecord r("bridge");
    r.add("class", className).add("field", field);
    Trace::write(r);
    if (!available(std::string(className) + "." + std::string(field))) return {};
    // Each read makes a new table entry, so two reads give handles with different ids that are
    // released separately.
    if (className == kPlayerClass && field == "currentActivity") return make(std::string(kActivity));
    if (className == kToast && field == "LENGTH_SHORT") return kToastShort;
    if (className == kToast && field == "LENGTH_LONG") return kToastLong;
    return unknown(className, field);
}

BridgeObject AndroidBridge::newObject(std::string_view className, std::vector<BridgeValue> args) {
    trace(className, "<init>", args);
    if (!available(std::string(className) + " constructor")) return {};
    if (className == kString) {
        if (args.size() != 1 || !arg<std::string>(args, 0)) {
            // Called only for its log line: it returns a BridgeValue, while this method has to
            // return a BridgeObject.
            wrongArguments(className, "<init>");
            return {};
        }
        return make(std::string(kString), *arg<std::string>(args, 0));
    }
    unknown(className, "<init>");
    return {};
}

BridgeValue AndroidBridge::call(BridgeObject object, std::string_view method, std::vector<BridgeValue> args) {
    const Object* target = find(object);
    // A copy, so there is a name to trace and compare even when the handle finds nothing, and it
    // does not depend on the table entry staying alive.
    std::string cls = target ? target->className : std::string();
    trace(cls.empty() ? std::string_view("null") : std::string_view(cls), method, args);
    if (!available(cls + "." + std::string(method))) return {};
    if (!target) {
        Log::error("Android bridge: " + std::string(method) + " called on a null or released object");
        return {};
    }
    if (cls == kLocale) {
        // Arguments are checked before the method name, so an unknown Locale method called with
        // arguments is reported as wrong arguments.
        if (!args.empty()) return wrongArguments(cls, method);
        if (method == "getCountry") return m_device.country();
        if (method == "getLanguage") return m_device.language();
        if (method == "toString") {
            // Language "en" with country "US" gives "en_US"; without a country it is just "en".
            return m_device.country().empty() ? m_device.language() : m_device.language() + "_" + m_device.country();
        }
    } else if (!m_hapticsClass.empty() && cls == m_hapticsClass && method == "SetVibrator") {
        const auto* pattern = arg<std::vector<std::int64_t>>(args, 0);
        auto repeat = integerArg(args, 1);
        // The pattern must have exactly two entries because both are indexed below: {0, 50}
        // becomes vibrate(0, 50).
        if (args.size() != 2 || !pattern || pattern->size() != 2 || !repeat) return wrongArguments(cls, method);
        m_device.vibrate(static_cast<int>((*pattern)[0]), static_cast<int>((*pattern)[1]));
        return {};
    } else if (cls == kActivity) {
        if (method == "getApplicationContext" && args.empty()) return make(std::string(kContext));
        if (method == "runOnUiThread") {
            const auto* work = arg<BridgeRunnable>(args, 0);
            // `!*work` refuses an empty runnable before it can be invoked.
            if (args.size() != 1 || !work || !*work) return wrongArguments(cls, method);
            // The UI thread of the stand-in is the caller's: the work runs before the call returns.
            BridgeRunnable run = *work;
            // The work may call back into the bridge and release objects, so `target` must not be
            // used after this line.
            run();
            return {};
        }
    } else if (cls == kToast && method == "show" && args.empty()) {
        // The text was fixed when makeText ran. Showing the same toast twice records it twice.
        m_toasts.push_back(target->text);
        Log::info("toast: " + target->text);
        return {};
    }
    return unknown(cls, method);
}

// Copies of the handle go stale together, since they share the id. Releasing an id that is not in
// the table does nothing.
void AndroidBridge::release(BridgeObject object) { m_objects.erase(object.id); }

// --- Helpers -------------------------------------------------------------------------------

std::string AndroidBridge::className(BridgeObject object) const {
    const Object* o = find(object);
    return o ? o->className : std::string();
}

// Ids only count up and are not taken back on release, so a stale handle does not come to mean a
// newer object.
BridgeObject AndroidBridge::make(std::string className, std::string text) {
    int id = m_nextId++;
    m_objects[id] = Object{std::move(className), std::move(text)};
    return BridgeObject{id};
}

// The pointer is into m_objects and is valid until that entry is erased.
const AndroidBridge::Object* AndroidBridge::find(BridgeObject object) const {
    auto it = m_objects.find(object.id);
    return it == m_objects.end() ? nullptr : &it->second;
}

bool AndroidBridge::available(std::string_view what) {
    if (m_device.isAndroid()) return true;
    Log::error("Android bridge: " + std::string(what) + " called on " + platformName(m_device.platform()) +
               ", which has no Android side");
    return false;
}

BridgeValue AndroidBridge::unknown(std::string_view className, std::string_view method) {
    Log::error("Android bridge: no " + std::string(className) + "." + std::string(method));
    return {};
}

BridgeValue AndroidBridge::wrongArguments(std::string_view className, std::string_view method) {
    Log::error("Android bridge: " + std::string(className) + "." + std::string(method) +
               " called with the wrong arguments");
    return {};
}

// The arguments are joined into one JSON array and added raw, because quoting it again would turn
// it into a string. A string hi and the integer 1 give ["hi",1].
void AndroidBridge::trace(std::string_view className, std::string_view method,
                          const std::vector<BridgeValue>& args) const {
    std::string list = "[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) list += ',';
        list += json(args[i]);
    }
    list += ']';
    TraceRecord r("bridge");
    r.add("class", className).add("method", method).addRaw("args", list);
    Trace::write(r);
}

std::string AndroidBridge::json(const BridgeValue& value) const {
    // std::visit picks the overload by the type held, so a new kind of BridgeValue needs its own
    // operator here. The separate bool overload keeps true from being written as 1.
    struct Writer {
        const AndroidBridge& bridge;
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return TraceRecord::formatNumber(d); }
        std::string operator()(const std::string& s) const {
            std::string out;
            TraceRecord::appendQuoted(out, s);
            return out;
        }
        std::string operator()(const std::vector<std::int64_t>& v) const {
            std::string out = "[";
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                out += std::to_string(v[i]);
            }
            return out + "]";
        }
        std::string operator()(BridgeObject o) const {
            // A null handle is written as null, but a released one as an object with an empty
            // class name, so the trace tells them apart.
            if (o.isNull()) return "null";
            std::string out = "{\"object\":";
            TraceRecord::appendQuoted(out, bridge.className(o));
            return out + "}";
        }
        std::string operator()(const BridgeRunnable&) const { return "\"runnable\""; }
    };
    return std::visit(Writer{*this}, value);
}

// The text of a CharSequence argument: a String object or a plain string.
std::string AndroidBridge::textOf(const BridgeValue& value) const {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* o = std::get_if<BridgeObject>(&value)) {
        if (const Object* obj = find(*o)) return obj->text;
    }
    // Other kinds of value, and handles that find no object, give empty text instead of an error.
    return {};
}

}  // namespace engine
