// Runs every scenario of this folder through the real program and checks its trace (README.md).

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/support/ProgramRunner.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::runTwofold;

namespace {

fs::path folder() { return TWOFOLD_TEST_SCENARIOS; }

// A scenario's name is its script's file name without the suffix, so "menu.script.jsonl" gives
// "menu". A file called just ".script.jsonl" would leave an empty name, and the strict size check
// passes over it. Directory iteration has no fixed order, hence the sort, which keeps the order of
// the tests the same on every machine.
std::vector<std::string> scenarioNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder())) {
        std::string f = e.path().filename().string();
        const std::string suffix = ".script.jsonl";
        if (f.size() > suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(f.substr(0, f.size() - suffix.size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty()) out.push_back(l);
    }
    return out;
}

// A partial match: each top-level key of `want` must be in the record with an equal value, and
// other keys of the record are ignored. A nested object or array is compared whole, so an
// expectation has to spell it out completely. An empty object matches every record.
bool matches(const nlohmann::json& record, const nlohmann::json& want) {
    for (auto it = want.begin(); it != want.end(); ++it) {
        auto f = record.find(it.key());
        if (f == record.end() || *f != it.value()) return false;
    }
    return true;
}

class Scenarios : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Scenarios, RunsAndTracesWhatItExpects) {
    const std::string name = GetParam();
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Ids get reused, so whatever an earlier run left under the same name is removed first.
    fs::path dir = fs::temp_directory_path() / ("twofold-scenario-file-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    std::string args;
    int expectedExit = 0;
    // The .args file is optional. Its words are split at white space: "exit=2" sets the exit code
    // to expect, and every other word goes to the program after the standard arguments. An
    // argument that contains a space therefore can't be written here.
    if (fs::exists(folder() / (name + ".args"))) {
        std::istringstream words(readFile(folder() / (name + ".args")));
        for (std::string w; words >> w;) {
            if (w.rfind("exit=", 0) == 0) {
                expectedExit = std::stoi(w.substr(5));
            } else {
                args += " " + w;
            }
        }
    }
    auto run = runTwofold("--headless --seed 1 --frames 36000 --data-dir " + (dir / "data").string() + " --trace " +
                          (dir / "trace.jsonl").string() + " --script " +
                          (folder() / (name + ".script.jsonl")).string() + args);
    ASSERT_EQ(run.exitCode, expectedExit) << run.output;

    std::vector<nlohmann::json> records;
    for (const std::string& l : lines(readFile(dir / "trace.jsonl")))
        records.push_back(nlohmann::json::parse(l));
    // `at` only moves forward, so the expected records must come in the order of their lines, with
    // any number of other records between them. The step past a match makes each record serve one
    // line: two equal lines need two such records.
    size_t at = 0;
    for (const std::string& l : lines(readFile(folder() / (name + ".expect.jsonl")))) {
        nlohmann::json want = nlohmann::json::parse(l);
        while (at < records.size() && !matches(records[at], want))
            ++at;
        ASSERT_LT(at, records.size()) << "no record " << l << " (in order) in " << (dir / "trace.jsonl").string();
        ++at;
    }
}

// The names are read from the folder when the tests are registered, so a new script file needs no
// change here. GoogleTest allows only letters, digits and underscores in these names and demands
// that they differ. "a-b" and "a_b" both become "a_b", so two scenarios must differ in more than
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, Scenarios, ::testing::ValuesIn(scenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string n = param.param;
                             for (char& c : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return n;
                         });
