// pipsaw-content: publishes a folder of pictures as the content server's static files, and
// serves such a folder on loopback.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ContentServer.h"
#include "Publisher.h"
#include "engine/device/Settings.h"

namespace {

// Returns the exit code for a wrong command line, 2, so that callers can return the call itself;
// failures during the work give 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: pipsaw-content publish SRC_DIR --base-url URL --out DIR [--limit N] "
                 "[--config SETTINGS_JSON]\n"
                 "       pipsaw-content serve DIR --port P [--config SETTINGS_JSON]\n");
    return 2;
}

// The value after `flag`, or `fallback`.
std::string Option(const std::vector<std::string>& args, const std::string& flag,
                   const std::string& fallback = {}) {
    // The bound leaves room for a value, so a flag that comes last counts as absent. The first
    // occurrence of a repeated flag wins.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == flag) return args[i + 1];
    return fallback;
}

// The settings --config names, else those beside the program.
engine::Settings SettingsFor(const std::vector<std::string>& args, const std::string& exe) {
    // Two steps up from the program: tools/bin/pipsaw-content looks for
    // tools/config/settings.json.
    auto beside =
        std::filesystem::path(exe).parent_path().parent_path() / "config" / "settings.json";
    return engine::Settings::Load(Option(args, "--config", beside.string()));
}

int Publish(const std::vector<std::string>& args, const std::string& exe) {
    if (args.size() < 2) return Usage();
    content::PublishOptions o;
    o.sourceDir = args[1];
    o.baseUrl = Option(args, "--base-url");
    o.outDir = Option(args, "--out");
    if (o.baseUrl.empty() || o.outDir.empty()) return Usage();
    o.limit = std::atoi(Option(args, "--limit", "-1").c_str());
    o.scramblingKey = SettingsFor(args, exe).scramblingKey;
    auto report = content::Publish(o);
    if (!report) {
        std::fprintf(stderr, "pipsaw-content: %s\n", report.Error().c_str());
        return 1;
    }
    for (const auto& n : report->notes) std::printf("note: %s\n", n.c_str());
    std::printf("published %d pictures into %s\n", report->pictures, o.outDir.c_str());
    return 0;
}

int Serve(const std::vector<std::string>& args, const std::string& exe) {
    if (args.size() < 2 || !std::filesystem::is_directory(args[1])) return Usage();
    // A missing port becomes -1 and fails the range check, while 0 passes and lets the system
    // choose.
    int port = std::atoi(Option(args, "--port", "-1").c_str());
    if (port < 0 || port > 65535) return Usage();
    content::ContentServer server(
        args[1],
        [](const std::string& line) {
            // Flushing after each line shows requests at once even when the output goes to a pipe
            // or a file.
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        },
        SettingsFor(args, exe).eventLogAppId);
    int bound = server.Bind(port);
    if (bound < 0) {
        std::fprintf(stderr, "pipsaw-content: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Interrupts stop the server from a waiting thread instead of a signal handler.
    sigset_t stopSignals;
    // The signals are blocked before the waiter starts, because a new thread inherits the mask and
    // sigwait needs them blocked. In a thread that left them unblocked, their default action would
    // end the process.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.Stop();
    });
    // Prints the bound port, not the requested one, so the address is right for port 0 too.
    std::printf("serving %s on http://127.0.0.1:%d\n", args[1].c_str(), bound);
    std::fflush(stdout);
    server.Listen();
    // Wake the waiter if the server ended by itself.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // The waiter uses server and stopSignals by reference, so it must end before they go out of
    // scope; destroying a thread that was not joined would also terminate the program.
    waiter.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the command and args[1] its folder.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    if (args[0] == "publish") return Publish(args, argv[0]);
    if (args[0] == "serve") return Serve(args, argv[0]);
    return Usage();
}
