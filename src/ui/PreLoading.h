#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/app/SceneManager.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The first screen: builds "MainScene" in the background, shows the progress on the slider and
// as a percentage, and lets the main scene in once it is built and at least 0.8 s have passed, so
// the screen never just flashes.
class PreLoading : public engine::Component {
  public:
    using SceneLoader = std::function<std::shared_ptr<engine::SceneLoad>(const std::string& name)>;

    engine::Slider* slider = nullptr;
    engine::Text* precentText = nullptr;
    // Starts the background build; unset, the world's SceneManager does it.
    SceneLoader loadSceneAsync;

  protected:
    void OnEnable() override;

  private:
    engine::Sequence LoadMainScene();
    void ShowProgress(float value, const std::string& text);

    double startTime = 0;
};
