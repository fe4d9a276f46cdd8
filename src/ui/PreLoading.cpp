/*
 * A coroutine started on enable loads the main scene and reports its progress each frame.
 * Activation is held back until the load reaches kHeldProgress and the minimum time has passed.
 */
#include "ui/PreLoading.h"

namespace {
constexpr float kMinShowSeconds = 0.8f;
constexpr float kHeldProgress = 0.9f;  // a background load stops here until it may activate
}  // namespace

void PreLoading::OnEnable() {
    engine::StartSequence(*this, LoadMainScene());
}

engine::Sequence PreLoading::LoadMainScene() {
    const engine::Time& time = GetWorld().GetTime();
    startTime = time.RealtimeSinceStartup();
    co_await engine::NextFrame();

    const std::string scene = "MainScene";
    std::shared_ptr<engine::SceneLoad> load =
        loadSceneAsync ? loadSceneAsync(scene)
                       : GetWorld().Get<engine::SceneManager>().LoadSceneAsync(scene);
    if (!load) co_return;  // the loader logged why
    // Without this the scene could activate before the minimum time is over.
    load->allowSceneActivation = false;

    while (!load->isDone) {
        float p = load->progress;
        if (p < kHeldProgress) {
            // The cast cuts the fraction: 0.256 shows as "25%".
            ShowProgress(p, std::to_string(static_cast<int>(p * 100)) + "%");
        } else {
            ShowProgress(0.99f, "99%");
            // Measured in real time from startTime; once it has passed, later rounds fall straight
            // through until isDone.
            while (time.RealtimeSinceStartup() - startTime < kMinShowSeconds)
                co_await engine::NextFrame();
            load->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
}

void PreLoading::ShowProgress(float value, const std::string& text) {
    if (slider) slider->SetValue(value);
    if (precentText) precentText->text = text;
}
