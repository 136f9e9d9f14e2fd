#pragma once
// The validator's figures: per skill and level the wins, the losses by cause, the mean and best
// value, the value the level makes possible and the no-input run's outcome; as a table, as CSV,
// and the curve's checks.

#include <array>
#include <string>
#include <vector>

#include "LevelRun.h"

namespace levels {

struct LevelRow {
    int level = 0;
    int runs = 0;
    int wins = 0;
    std::array<int, kOutcomeCount> outcomes{};  // runs per outcome (Won included)
    double meanValue = 0.0;
    int bestValue = 0;
    int possible = 0;
    double meanSeconds = 0.0;
    Outcome noInput = Outcome::Stuck;  // the run with nobody at the finger
    int noInputValue = 0;

    double winRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
};

struct SkillTable {
    float skill = 1.0f;
    std::vector<LevelRow> rows;
};

/// The runs of one skill for levels first…last, `runs` each, in the order the specs were made
/// (level by level, run by run), and the no-input run of each level.
SkillTable summarise(float skill, int first, int last, int runs, const std::vector<RunResult>& results,
                     const std::vector<RunResult>& noInput);

/// Markdown table of one skill.
std::string formatTable(const SkillTable& t);
/// CSV with a header line, every skill's rows.
std::string formatCsv(const std::vector<SkillTable>& tables);

/// What the curve must hold: past the first two levels the ball is never won without steering;
/// the possible value never falls by more than one step (half) from a level to the next; every
/// level is won at least once at the highest skill played. One line per fault.
std::vector<std::string> curveFaults(const std::vector<SkillTable>& tables);

}  // namespace levels
