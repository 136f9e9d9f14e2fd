#include "tests/support/ProgramRunner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace testing_support {

std::filesystem::path binDir() {
    const char* dir = std::getenv("TWOFOLD_BIN_DIR");
#ifdef TWOFOLD_TEST_BIN_DIR
    // The compiled-in folder is only a fallback; the environment variable wins.
    if (!dir) return TWOFOLD_TEST_BIN_DIR;
#endif
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

ProgramResult runTwofold(const std::string& args) { return runProgram("twofold", args); }

ProgramResult runProgram(const std::string& program, const std::string& args, bool mergeStderr) {
    ProgramResult r;
    std::string cmd = (binDir() / program).string() + " " + args + (mergeStderr ? " 2>&1" : "");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testing_support
