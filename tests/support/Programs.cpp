/*
 * Runs programs and shell lines for tests in two ways. RunProgram composes a command line for
 * RunShell, which blocks until the output ends and returns it with the exit code. Spawn returns a
 * pid at once, and the caller passes it to WaitExit or Stop, which reap the child.
 */
#include "support/Programs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "support/TestPaths.h"

extern char** environ;

namespace testing_support {

std::string ProgramPath(const std::string& program) {
    return "'" + (BuildDir() / "bin" / program).string() + "'";
}

ProgramRun RunProgram(const std::string& program, const std::string& args, const std::string& env) {
    return RunShell(env + " " + ProgramPath(program) + " " + args);
}

pid_t Spawn(const std::string& command) {
    // With exec the shell becomes the command, so the pid is the program's own and Stop kills it
    // rather than a parent shell.
    std::vector<std::string> args{"/bin/sh", "-c", "exec " + command};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int WaitExit(pid_t pid, double seconds) {
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // Polls before looking at the clock, so even zero seconds notices a process that has already
    // ended.
    do {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < end);
    return -1;
}

void Stop(pid_t& pid) {
    // kill with 0 or -1 would signal a whole group or every process it may reach.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

ProgramRun RunShell(const std::string& command) {
    std::string cmd = command + " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
