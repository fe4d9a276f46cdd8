#pragma once
#include <functional>
#include <string>

namespace engine {

// Opens "mailto:" and store links with whatever the system has for them. Opening never crashes
// the game: a link nothing can handle is logged and reported as false.
class UrlOpener {
  public:
    // Returns whether something took the URL.
    using Handler = std::function<bool(const std::string& url)>;

    UrlOpener();  // the system's opener
    explicit UrlOpener(Handler handler) : handler_(std::move(handler)) {}

    bool Open(const std::string& url);

  private:
    Handler handler_;
};

}  // namespace engine
