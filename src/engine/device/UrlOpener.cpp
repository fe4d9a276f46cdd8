/*
 * Passes a URL to a replaceable handler, by default SDL's opener, and answers an empty or unopened
 * URL with a log line and false.
 */
#include "engine/device/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

UrlOpener::UrlOpener()
    : handler_([](const std::string& url) {
          if (SDL_OpenURL(url.c_str()) == 0) return true;
          Log::Warning(std::string("UrlOpener: ") + SDL_GetError());
          return false;
      }) {}

bool UrlOpener::Open(const std::string& url) {
    if (url.empty()) {
        Log::Warning("UrlOpener: no URL to open");
        return false;
    }
    Log::Info("UrlOpener: opening " + url);
    // Calling an empty std::function would throw, so it is tested first.
    if (handler_ && handler_(url)) return true;
    Log::Warning("UrlOpener: nothing could open " + url);
    return false;
}

}  // namespace engine
