#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The engine's log. Console output can be switched off by the game (it is, at start-up) and
// forced on with --log; capture sinks always see every line, so tests can assert on log texts.
namespace engine::Log {

enum class Level { Debug, Info, Warning, Error };

void Write(Level level, std::string_view message);
inline void Debug(std::string_view m) {
    Write(Level::Debug, m);
}
inline void Info(std::string_view m) {
    Write(Level::Info, m);
}
inline void Warning(std::string_view m) {
    Write(Level::Warning, m);
}
inline void Error(std::string_view m) {
    Write(Level::Error, m);
}

void SetOutputEnabled(bool enabled);
bool OutputEnabled();
void ForceOutput(bool forced);

using Sink = std::function<void(Level, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);

// Collects the lines written while it lives.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace engine::Log
