#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

struct ProgramRun {
    int code = -1;       // exit code, or 128 + signal
    std::string output;  // standard output and error together
};

// Runs the built program <build>/bin/<program> with `args` (shell words); `env` is put in front of
// the command line (e.g. "env -u DISPLAY").
ProgramRun RunProgram(const std::string& program, const std::string& args,
                      const std::string& env = "");

// The whole file, or empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace testing_support
