/*
 * Runs one command on the preference store of a data folder and turns the outcome into an exit
 * code. The argument count, the kind and the number are checked before the store is opened, so a
 * call refused for them leaves it untouched. Errors logged during the open are caught by a
 * temporary sink; they end dump and get, while set and delete go on and are judged by whether the
 * store saved. Values go to out and complaints to err, so a script can read the output alone.
 */
#include "app/PrefsCommand.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: twofold prefs dump | get KEY | set KEY int|string VALUE | delete KEY  [--data-dir DIR]\n";

// Tabs, line breaks and backslashes are escaped so that every entry stays on one line of
// three tab-separated columns.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            // The backslash is escaped as well, so a real tab (written \t) and a backslash
            // followed by the letter t (written \\t) stay different in the dump.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void printEntry(std::ostream& out, const engine::PreferenceStore::Entry& e) {
    out << escaped(e.key) << '\t';
    if (e.kind == engine::PreferenceStore::Kind::Int) {
        out << "int\t" << e.intValue << '\n';
    } else {
        out << "string\t" << escaped(e.textValue) << '\n';
    }
}

std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the whole text must be consumed:
    // "12a" is refused, as are "+5" and " 5". 2147483648 fails with a range error.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int usage(std::ostream& err, std::string_view problem) {
    err << "twofold prefs: " << problem << '\n' << kUsage;
    return 2;
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err) {
    if (args.empty()) return usage(err, "missing command");
    const std::string& command = args[0];
    // The counts include the command word itself, so "set KEY int 5" is 4; 0 marks a command that
    // is not known.
    std::size_t expected = command == "dump"                         ? 1
                           : command == "get" || command == "delete" ? 2
                           : command == "set"                        ? 4
                                                                     : 0;
    if (expected == 0) return usage(err, "unknown command \"" + command + "\"");
    if (args.size() != expected) return usage(err, "wrong number of arguments for " + command);

    // Filled for the int kind alone, and the set branch below picks setInt or setString by it:
    // "set KEY string 5" leaves it empty and stores the text 5.
    std::optional<int> intValue;
    if (command == "set") {
        if (args[2] == "int") {
            intValue = parseInt(args[3]);
            if (!intValue) return usage(err, "not a 32-bit integer: \"" + args[3] + "\"");
        } else if (args[2] != "string") {
            return usage(err, "the kind must be int or string, not \"" + args[2] + "\"");
        }
    }

    // What the store says while it opens (a damaged file set aside, a locked one) goes to the
    // person at the terminal; a dump or get of a store that could not be read as it was fails.
    std::vector<std::string> problems;
    int sink = engine::Log::addSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) problems.emplace_back(text);
    });
    auto store = engine::PreferenceStore::open(dataDir);
    // The sink writes into the local list, so it must be gone before this function returns; taking
    // it off here also limits the list to errors from the open.
    engine::Log::removeSink(sink);
    for (const std::string& p : problems)
        err << "twofold prefs: " << p << '\n';
    if (!problems.empty() && (command == "dump" || command == "get")) return 3;
    if (command == "dump") {
        for (const auto& e : store->entries())
            printEntry(out, e);
    } else if (command == "get") {
        auto e = store->entry(args[1]);
        if (!e) {
            err << "twofold prefs: no entry \"" << args[1] << "\"\n";
            return 1;
        }
        // The bare value, as `git config --get` prints it, so that scripts can take it as it is.
        if (e->kind == engine::PreferenceStore::Kind::Int) {
            out << e->intValue << '\n';
        } else {
            // Not escaped, unlike in dump, so a value with line breaks prints over several lines.
            out << e->textValue << '\n';
        }
    } else if (command == "set") {
        if (intValue) {
            store->setInt(args[1], *intValue);
        } else {
            store->setString(args[1], args[3]);
        }
    } else {
        store->deleteKey(args[1]);
    }
    // Only set and delete change the store, so only they can fail here.
    if (command != "dump" && command != "get" && !store->allSaved()) {
        err << "twofold prefs: the change could not be saved to " << store->filePath().string() << '\n';
        return 3;
    }
    return 0;
}

}  // namespace app
