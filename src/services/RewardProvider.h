#pragma once
#include <functional>
#include <string_view>

// What obtains and shows rewarded advertisements behind the advertisement manager: the game's own
// reward break on the desktop, an advertisement network's library on a phone build.
class RewardProvider {
  public:
    virtual ~RewardProvider() = default;

    // An advertisement for `position` of placement `group` is loaded and can be shown now.
    virtual bool IsLoaded(std::string_view position, std::string_view group) = 0;
    // Shows it. The provider calls `closed` exactly once, on the main thread, with true only
    // when the advertisement was watched to the end.
    virtual void Show(std::string_view position, std::string_view group,
                      std::function<void(bool)> closed) = 0;
};
