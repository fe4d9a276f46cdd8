#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ZEPT {

// How long a reward break runs and how long the next one takes to be ready (config/rewards.json).
struct RewardBreakSettings {
    float breakSeconds = 15;  // the countdown a reward needs
    float loadSeconds = 8;    // after start-up and after each break, until the next is ready

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using S = RewardBreakSettings;
        return std::tuple{Field("breakSeconds", &S::breakSeconds),
                          Field("loadSeconds", &S::loadSeconds)};
    }
    // Defaults (logged) when the file is missing or unreadable.
    static RewardBreakSettings Load(const std::filesystem::path& file);
};

// The game's own rewarded break: a full screen over everything with a card (the next locked
// picture when its preview is at hand, else the game's art), a countdown, and a close button
// that ends it early without the reward. The reward is earned only when the countdown runs out.
// The countdown stands still while the app is out of focus (nobody watches). Every show ends in
// exactly one call of its `closed`: at the end, on close, at app quit, or when this screen is
// destroyed.
class RewardBreak : public engine::Component {
  public:
    RewardBreakSettings settings;
    engine::Node* screen = nullptr;  // the shown part; this component's node stays active
    engine::Text* countdownText = nullptr;
    engine::Image* countdownFill = nullptr;  // a bar that fills as the countdown runs
    engine::Button* closeButton = nullptr;
    engine::Node* pictureCard = nullptr;  // the next locked picture
    engine::Image* pictureImage = nullptr;
    engine::Text* pictureText = nullptr;
    engine::Node* artCard = nullptr;  // the game's art, when no picture is at hand

    // A break can start: none runs and the load delay has passed.
    bool IsLoaded() const;
    // Starts a break for `position`; when one cannot start, `closed` hears false at once.
    void Show(std::string_view position, std::function<void(bool earned)> closed);
    // Ends the running break early, without the reward (the close button).
    void OnCloseBtnClick();
    // Hides a running break without calling back: its caller is gone.
    void Abandon();

    bool IsShowing() const { return static_cast<bool>(closed_); }
    const std::string& Position() const { return position_; }
    // Seconds of countdown left (0 when no break runs).
    float Remaining() const { return remaining_; }

  protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void finish(bool earned);
    void setShown(bool shown);
    void showCard();
    void freshCountdown();
    double now() const;

    engine::Weak<engine::Node> screenRef_;  // a break abandoned in a teardown may outlive it
    std::function<void(bool)> closed_;
    std::string position_;
    float remaining_ = 0;
    double readyAt_ = 0;
    bool paused_ = false;
    int show_ = 0;
    int pauseHandler_ = 0;
    int quitHandler_ = 0;
};

}  // namespace ZEPT
