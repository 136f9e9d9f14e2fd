/*
 * Turns stored analytics events into a per-level funnel and a ranked list of design events, and
 * prints them as aligned text or CSV. The command entry checks its words first, then opens the
 * store, passes every event through the builder and hands the finished report to one of the two
 * printers. Event JSON is parsed only in the builder, so the printers just format counts and rely
 * on the order the builder left them in.
 */
#include "app/AnalyticsReport.h"

#include <algorithm>
#include <iomanip>
#include <set>

#include <nlohmann/json.hpp>

#include "game/GameFramework/DecimalText.h"

namespace app {

AnalyticsReport buildAnalyticsReport(const std::vector<services::AnalyticsEventStore::Event>& events) {
    AnalyticsReport report;
    std::map<std::string, int> design;
    std::set<std::string> sessions;
    for (const auto& e : events) {
        // Counted before the fields are parsed, so both totals include events that the tables
        // below skip.
        ++report.events;
        sessions.insert(e.session);
        // With exceptions turned off, malformed JSON gives a discarded value instead of throwing,
        // so one bad event cannot end the report.
        nlohmann::json f = nlohmann::json::parse(e.fields, nullptr, false);
        if (f.is_discarded() || !f.is_object()) continue;
        if (e.kind == "design") {
            if (f.contains("id") && f["id"].is_string()) ++design[f["id"].get<std::string>()];
            continue;
        }
        // The order of the tests matters: contains() guards each lookup, since indexing a missing
        // key of this non-const object would insert a null. The size test makes the indexes 0 to 2
        // below valid.
        if (e.kind != "progression" || !f.contains("texts") || !f["texts"].is_array() || f["texts"].size() != 3 ||
            !f.contains("status") || !f["status"].is_string())
            continue;
        const auto& t = f["texts"];
        if (!t[0].is_string() || !t[1].is_string() || !t[2].is_string() || t[0] != "game") continue;
        std::optional<int> level = parseDecimalInt(t[2].get<std::string>());
        if (!level) continue;
        const std::string status = f["status"].get<std::string>();
        const std::string what = t[1].get<std::string>();
        // Tested before the row is looked up, because operator[] creates missing rows and an
        // unrelated word would add an empty level to the funnel.
        if (what != "level" && what != "people") continue;
        AnalyticsReport::Level& row = report.levels[*level];
        if (status == "start") {
            // The second text picks the counter: a start of game, level, 7 raises starts in row 7,
            // while game, people, 7 raises people there.
            ++(what == "level" ? row.starts : row.people);
        } else if (status == "complete" && what == "level") {
            ++row.completes;
        } else if (status == "fail") {
            ++(what == "level" ? row.fails : row.firstFails);
        }
    }
    report.sessions = static_cast<int>(sessions.size());
    report.designEvents.assign(design.begin(), design.end());
    // The map delivers ids in ascending order and a stable sort keeps that order among equal
    // counts: a=3, b=5, c=3 becomes b, a, c.
    std::stable_sort(report.designEvents.begin(), report.designEvents.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Cut only after sorting, so the entries dropped are the least frequent.
    if (report.designEvents.size() > AnalyticsReport::kTopDesignEvents)
        report.designEvents.resize(AnalyticsReport::kTopDesignEvents);
    return report;
}

void printAnalyticsReport(const AnalyticsReport& report, std::ostream& out) {
    out << report.events << " events from " << report.sessions << (report.sessions == 1 ? " run" : " runs") << "\n\n";
    out << "Level funnel\n";
    // setw applies to the next item only, so each width is repeated in the row loop and must match
    // there.
    out << std::setw(6) << "level" << std::setw(8) << "starts" << std::setw(8) << "people" << std::setw(11)
        << "completes" << std::setw(7) << "fails" << std::setw(13) << "first fails"
        << "\n";
    for (const auto& [level, r] : report.levels) {
        out << std::setw(6) << level << std::setw(8) << r.starts << std::setw(8) << r.people << std::setw(11)
            << r.completes << std::setw(7) << r.fails << std::setw(13) << r.firstFails << "\n";
    }
    if (report.levels.empty()) out << "  (no level progression yet)\n";
    out << "\nTop design events\n";
    // The id column is at least 5 wide and grows to the longest id, so the counts line up.
    size_t width = 5;
    for (const auto& [id, count] : report.designEvents)
        width = std::max(width, id.size());
    // std::left stays in force until changed, so std::right is restored before each count.
    for (const auto& [id, count] : report.designEvents)
        out << "  " << std::left << std::setw(static_cast<int>(width)) << id << std::right << std::setw(8) << count
            << "\n";
    if (report.designEvents.empty()) out << "  (none)\n";
}

namespace {
// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) {
        // A quote inside the field is doubled: a"b is written as "a""b".
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}
}  // namespace

void printAnalyticsReportCsv(const AnalyticsReport& report, std::ostream& out) {
    out << "level,starts,people,completes,fails,first_fails\n";
    for (const auto& [level, r] : report.levels)
        out << level << ',' << r.starts << ',' << r.people << ',' << r.completes << ',' << r.fails << ','
            << r.firstFails << "\n";
    out << "\ndesign_event,count\n";
    for (const auto& [id, count] : report.designEvents)
        out << csvField(id) << ',' << count << "\n";
}

int runAnalyticsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                        std::ostream& err) {
    bool csv = false;
    bool report = false;
    // Words may come in any order and repeat; an unknown one ends the command before the store is
    // opened.
    for (const std::string& a : args) {
        if (a == "report") {
            report = true;
        } else if (a == "--csv") {
            csv = true;
        } else {
            err << "twofold analytics: unknown argument \"" << a << "\"\nusage: twofold analytics report [--csv]\n";
            return 2;
        }
    }
    if (!report) {
        err << "twofold analytics: missing command\nusage: twofold analytics report [--csv]\n";
        return 2;
    }
    std::string why;
    auto store = services::AnalyticsEventStore::openForReading(dataDir, why);
    if (!store) {
        err << "twofold analytics: " << why << "\n";
        return 1;
    }
    AnalyticsReport r = buildAnalyticsReport(store->readAll());
    if (csv) {
        printAnalyticsReportCsv(r, out);
    } else {
        printAnalyticsReport(r, out);
    }
    return 0;
}

}  // namespace app
