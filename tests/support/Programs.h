#pragma once
#include <sys/types.h>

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

// Runs a shell command line; its exit code and its standard output and error together.
ProgramRun RunShell(const std::string& command);

// Starts a shell command line in the background; -1 when it cannot start.
pid_t Spawn(const std::string& command);
// The exit code (128 + signal when killed) once the process ends within `seconds`; -1 when it
// does not.
int WaitExit(pid_t pid, double seconds);
// Kills the process and reaps it; `pid` becomes -1.
void Stop(pid_t& pid);
// The built program <build>/bin/<program>, quoted for a shell command line.
std::string ProgramPath(const std::string& program);

// The whole file, or empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace testing_support
