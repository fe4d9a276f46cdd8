/*
 * Passes each log line to the registered sinks and then, if output is enabled or forced, to a
 * coloured console logger on stderr. The flags and sinks live in one shared State, built on first
 * use.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

namespace engine::Log {
namespace {

struct State {
    bool enabled = true;
    // Overrides enabled without changing it, so clearing it brings the earlier setting back.
    bool forced = false;
    int nextId = 1;
    std::map<int, Sink> sinks;
    std::shared_ptr<spdlog::logger> console = spdlog::stderr_color_mt("pipsaw");
};

State& state() {
    // Built on the first call, so logging works from other static constructors too.
    static State s;
    return s;
}

}  // namespace

void Write(Level level, std::string_view message) {
    State& s = state();
    // A sink must not remove itself while it is being called, because this loop walks the live
    // map.
    for (auto& [id, sink] : s.sinks) sink(level, message);
    if (!s.enabled && !s.forced) return;
    switch (level) {
        case Level::Debug:
            s.console->debug("{}", message);
            break;
        case Level::Info:
            s.console->info("{}", message);
            break;
        case Level::Warning:
            s.console->warn("{}", message);
            break;
        case Level::Error:
            s.console->error("{}", message);
            break;
    }
}

void SetOutputEnabled(bool enabled) {
    state().enabled = enabled;
}
bool OutputEnabled() {
    return state().enabled || state().forced;
}
void ForceOutput(bool forced) {
    state().forced = forced;
}

int AddSink(Sink sink) {
    State& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    state().sinks.erase(id);
}

Capture::Capture() {
    // The sink captures this, so the object must stay in place and unregister when destroyed.
    id_ = AddSink([this](Level, std::string_view m) { lines_.emplace_back(m); });
}

Capture::~Capture() {
    RemoveSink(id_);
}

bool Capture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds 1.
int Capture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine::Log
