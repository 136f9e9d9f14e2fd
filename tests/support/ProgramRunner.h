#pragma once
// Runs the built twofold program as a child process and captures its exit code and output.

#include <filesystem>
#include <string>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

/// The folder of the built programs (TWOFOLD_BIN_DIR, set by ctest).
std::filesystem::path binDir();
/// Runs `twofold <args>` through the shell; args are pasted as given (tests pass fixed text).
ProgramResult runTwofold(const std::string& args);
/// Runs another built program (`twofold-levels`, say) the same way; `mergeStderr` false leaves
/// its standard error out of `output`.
ProgramResult runProgram(const std::string& program, const std::string& args, bool mergeStderr = true);
/// The whole file as text ("" when missing).
std::string readFile(const std::filesystem::path& path);

}  // namespace testing_support
