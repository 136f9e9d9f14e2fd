/*
 * Runs the preference command in-process, with string streams in place of the terminal, and checks
 * its exit codes and exact output. The calls in a test share only a folder, so what one call sets,
 * the next has to find on disk. The codes told apart are 0 for success, 1 for a missing key, 2 for
 * bad arguments and 3 for a damaged store.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/PrefsCommand.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using testing_support::TempDir;

struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

CommandRun prefs(const TempDir& dir, std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = app::runPrefsCommand(args, dir.path(), out, err);
    return {code, out.str(), err.str()};
}

TEST(PrefsCommand, SetGetDumpAndDelete) {
    TempDir dir;
    EXPECT_EQ(prefs(dir, {"set", "LevelNum", "int", "7"}).code, 0);
    EXPECT_EQ(prefs(dir, {"set", "UserName", "string", "two words"}).code, 0);
    EXPECT_EQ(prefs(dir, {"set", "Coins", "int", "-40"}).code, 0);
    EXPECT_EQ(prefs(dir, {"set", "Note", "string", "tab\there\nnext \\"}).code, 0);

    CommandRun dump = prefs(dir, {"dump"});
    EXPECT_EQ(dump.code, 0);
    // Rows come sorted by key, not in the order they were set. Tabs, newlines and backslashes in a
    // value are escaped, so each entry stays on one line and a bare tab always separates columns.
    EXPECT_EQ(dump.out,
              "Coins\tint\t-40\n"
              "LevelNum\tint\t7\n"
              "Note\tstring\ttab\\there\\nnext \\\\\n"
              "UserName\tstring\ttwo words\n");

    // get prints the bare value (a string as stored, not escaped); a missing key is exit 1 and
    // nothing on the output.
    struct Get {
        const char* key;
        int code;
        const char* out;
    };
    for (const Get& g : {Get{"LevelNum", 0, "7\n"}, Get{"Coins", 0, "-40\n"}, Get{"UserName", 0, "two words\n"},
                         Get{"Note", 0, "tab\there\nnext \\\n"}, Get{"Nope", 1, ""}}) {
        CommandRun get = prefs(dir, {"get", g.key});
        EXPECT_EQ(get.code, g.code) << g.key;
        EXPECT_EQ(get.out, g.out) << g.key;
    }

    EXPECT_EQ(prefs(dir, {"delete", "LevelNum"}).code, 0);
    EXPECT_EQ(prefs(dir, {"get", "LevelNum"}).code, 1);
    // The game reads what the command wrote.
    auto store = engine::PreferenceStore::open(dir.path());
    EXPECT_EQ(store->getString("UserName"), "two words");
    EXPECT_EQ(store->getInt("Coins"), -40);
}

TEST(PrefsCommand, BadArgumentsChangeNothing) {
    TempDir dir;
    // The integer cases cover trailing letters, an empty text and 99999999999, which is beyond the
    // 2147483647 a 32-bit int can hold.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"list"},
        {"get"},
        {"dump", "extra"},
        {"set", "k", "int"},
        {"set", "k", "float", "1.5"},
        {"set", "k", "int", "12abc"},
        {"set", "k", "int", "99999999999"},
        {"set", "k", "int", ""},
    };
    for (const auto& args : bad) {
        CommandRun r = prefs(dir, args);
        EXPECT_EQ(r.code, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
    // An empty dump shows that no rejected "set" stored anything for "k" before failing.
    EXPECT_EQ(prefs(dir, {"dump"}).out, "");
}

}  // namespace

TEST(PrefsCommandDamage, ADumpOfADamagedStoreSaysSoAndFails) {
    TempDir dir;
    EXPECT_EQ(prefs(dir, {"set", "Coins", "int", "5"}).code, 0);
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the dump starts.
        std::ofstream(dir.path() / engine::PreferenceStore::kFileName, std::ios::trunc)
            << "not a database at all, only text that fills the first page of the file";
    }
    // Once a silent empty dump with exit 0.
    CommandRun dump = prefs(dir, {"dump"});
    EXPECT_EQ(dump.code, 3);
    EXPECT_EQ(dump.out, "");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix of the message.
    EXPECT_EQ(dump.err.rfind("twofold prefs: preference store: ", 0), 0u) << dump.err;
    EXPECT_NE(dump.err.find("moved it to"), std::string::npos) << dump.err;
    // The fresh store that took its place dumps as empty, with nothing to complain of.
    CommandRun again = prefs(dir, {"dump"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.err, "");
}
