/*
 * Builds the loading screen in a single scene step: camera, canvas, background, logo and a
 * progress bar with a percent label. The bar's slider is given the fill image, and the PreLoading
 * component on the canvas is given the slider and the label.
 */
#include "engine/ui/Slider.h"
#include "game/GameApp.h"
#include "game/Scenes.h"
#include "game/UiKit.h"
#include "ui/PreLoading.h"

namespace game {

std::vector<engine::SceneStep> BuildLoadingScene(GameApp&, engine::Node& root) {
    // The step runs after this function has returned and holds root by reference, so the node must
    // still exist then.
    return {[&root] {
        engine::Node& canvas = AddCameraAndCanvas(root, "Main Camera");
        ui::AddImage(ui::Fill(canvas, "Background"), "background");
        ui::AddImage(ui::Rect(canvas, "Logo", {760, 300}, {0, 360}), "logo");

        engine::Node& bar = ui::Rect(canvas, "Slider", {720, 56}, {0, -560});
        ui::AddImage(bar, "loading_bar_bg");
        engine::Node& fillNode = ui::Fill(bar, "Fill");
        auto& fill = ui::AddImage(fillNode, "loading_bar_fill");
        fill.type = engine::Image::Type::Filled;
        fill.fillMethod = engine::Image::FillMethod::Horizontal;
        auto& slider = bar.AddComponent<engine::Slider>();
        slider.fillImage = &fill;

        auto& text =
            ui::AddText(ui::Rect(canvas, "Percent", {400, 80}, {0, -650}), "0%", 44, ui::kBody);
        auto& loading = canvas.AddComponent<PreLoading>();
        loading.slider = &slider;
        loading.precentText = &text;
    }};
}

}  // namespace game
