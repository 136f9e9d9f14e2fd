#include "LevelReport.h"

#include <algorithm>
#include <cstdio>

namespace levels {

SkillTable summarise(float skill, int first, int last, int runs, const std::vector<RunResult>& results,
                     const std::vector<RunResult>& noInput) {
    SkillTable t;
    t.skill = skill;
    for (int level = first; level <= last; ++level) {
        LevelRow row;
        row.level = level;
        row.runs = runs;
        const size_t base = static_cast<size_t>(level - first) * static_cast<size_t>(runs);
        double valueSum = 0.0, secondsSum = 0.0;
        for (int i = 0; i < runs; ++i) {
            const RunResult& r = results[base + static_cast<size_t>(i)];
            ++row.outcomes[static_cast<size_t>(r.outcome)];
            row.wins += r.outcome == Outcome::Won ? 1 : 0;
            row.bestValue = std::max(row.bestValue, r.value);
            row.possible = std::max(row.possible, r.possible);
            valueSum += r.value;
            secondsSum += r.seconds;
        }
        const RunResult& still = noInput[static_cast<size_t>(level - first)];
        row.noInput = still.outcome;
        row.noInputValue = still.value;
        // Balls that merge on the road can make more than the lying ones; a run that got there shows it.
        row.possible = std::max({row.possible, still.possible, row.bestValue, still.value});
        row.meanValue = runs ? valueSum / runs : 0.0;
        row.meanSeconds = runs ? secondsSum / runs : 0.0;
        t.rows.push_back(row);
    }
    return t;
}

std::string formatTable(const SkillTable& t) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "bot skill %.2f, %d run(s) per level\n\n", static_cast<double>(t.skill),
                  t.rows.empty() ? 0 : t.rows.front().runs);
    out += line;
    out +=
        "| level | wins | win rate | trap | fall | water | stuck | mean value | best value | possible | no input "
        "| mean dur s |\n";
    out +=
        "|------:|-----:|---------:|-----:|-----:|------:|------:|-----------:|-----------:|---------:|:---------"
        "|-----------:|\n";
    for (const LevelRow& r : t.rows) {
        char noInput[32];
        std::snprintf(noInput, sizeof noInput, "%s %d", outcomeName(r.noInput), r.noInputValue);
        std::snprintf(line, sizeof line,
                      "| %5d | %4d | %6.0f %% | %4d | %4d | %5d | %5d | %10.1f | %10d | %8d | %-8s | %10.1f |\n",
                      r.level, r.wins, 100.0 * r.winRate(), r.outcomes[static_cast<size_t>(Outcome::Trap)],
                      r.outcomes[static_cast<size_t>(Outcome::Fall)], r.outcomes[static_cast<size_t>(Outcome::Water)],
                      r.outcomes[static_cast<size_t>(Outcome::Stuck)], r.meanValue, r.bestValue, r.possible, noInput,
                      r.meanSeconds);
        out += line;
    }
    return out;
}

std::string formatCsv(const std::vector<SkillTable>& tables) {
    std::string out =
        "skill,level,runs,wins,win_rate,trap,fall,water,stuck,mean_value,best_value,possible,no_input,no_input_value,"
        "mean_seconds\n";
    char line[256];
    for (const SkillTable& t : tables) {
        for (const LevelRow& r : t.rows) {
            std::snprintf(
                line, sizeof line, "%.2f,%d,%d,%d,%.3f,%d,%d,%d,%d,%.1f,%d,%d,%s,%d,%.2f\n",
                static_cast<double>(t.skill), r.level, r.runs, r.wins, r.winRate(),
                r.outcomes[static_cast<size_t>(Outcome::Trap)], r.outcomes[static_cast<size_t>(Outcome::Fall)],
                r.outcomes[static_cast<size_t>(Outcome::Water)], r.outcomes[static_cast<size_t>(Outcome::Stuck)],
                r.meanValue, r.bestValue, r.possible, outcomeName(r.noInput), r.noInputValue, r.meanSeconds);
            out += line;
        }
    }
    return out;
}

std::vector<std::string> curveFaults(const std::vector<SkillTable>& tables) {
    std::vector<std::string> faults;
    if (tables.empty()) return faults;
    const SkillTable* top = &tables.front();
    for (const SkillTable& t : tables) {
        if (t.skill > top->skill) top = &t;
    }
    char line[160];
    const LevelRow* prev = nullptr;
    for (const LevelRow& r : top->rows) {
        if (r.level > 2 && r.noInput == Outcome::Won) {
            std::snprintf(line, sizeof line, "level %d is won without steering (value %d)", r.level, r.noInputValue);
            faults.emplace_back(line);
        }
        if (r.wins == 0) {
            std::snprintf(line, sizeof line, "level %d is never won at skill %.2f", r.level,
                          static_cast<double>(top->skill));
            faults.emplace_back(line);
        }
        if (prev && prev->level == r.level - 1 && r.possible * 2 < prev->possible) {
            std::snprintf(line, sizeof line, "level %d makes only %d possible after %d at level %d", r.level,
                          r.possible, prev->possible, prev->level);
            faults.emplace_back(line);
        }
        prev = &r;
    }
    return faults;
}

}  // namespace levels
