#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Texture.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class EventLogChannelSO;

// The in-game bomb button, shown while a bomb may be taken (GameManager::CanShowSingleBomb). The
// first bomb is free and comes with its lesson popup; later ones are earned by watching a
// rewarded advertisement, whose readiness the badge shows and asks again every 30 s until ready.
class BombButton : public engine::Component {
  public:
    static constexpr float kRecheckSeconds = 30;

    // Configured: the badge pictures (0 ready, 1 not ready), the badge, the bombs left and the
    // channel of a used item; each optional.
    std::vector<engine::SpritePtr> adTypeSprites;
    engine::Image* adImage = nullptr;
    engine::Text* countText = nullptr;
    engine::Weak<EventLogChannelSO> prop_use_log;

    // Pops the button in, shows the bombs left and starts the readiness check.
    void Show();
    // Stops the readiness check and hides the button.
    void Hide();
    bool IsShown() const;
    // The lesson popup on first use; else, when an advertisement is ready, the bomb for
    // watching it. Ignored while no bomb may be taken.
    void OnButtonClick();
    // The last readiness answer.
    bool IsRewardReady() const { return isRewardReady; }

    // Takes one of the game's bombs and deals it from `from` (a UI node), reporting the use;
    // refused (logged, false) while no bomb may be taken.
    static bool GrantBomb(engine::World& world, const engine::Node& from,
                          EventLogChannelSO* useLog);

  protected:
    void OnEnable() override;

  private:
    void initReward();
    void freshAdImage();
    engine::Sequence checkReward();

    bool isRewardReady = false;
    engine::SequenceHandle checkCoro;
};
