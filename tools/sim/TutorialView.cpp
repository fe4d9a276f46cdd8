#include "TutorialView.h"

#include <cmath>

#include "core/CubeMaskGroup.h"
#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/TutorialPage.h"

namespace sim {
namespace {

using engine::json::Json;

Json Point(engine::Vec2 p) {
    return Json::array({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
}

}  // namespace

Json TutorialJson(engine::World& world) {
    GameManager* game = GameManager::Instance(world);
    const TutorialPage* page = game ? game->tutorial : nullptr;
    if (!page || !page->Shown()) return nullptr;
    const auto& v = ApplicationModel::Get();
    Json out = Json::object();
    out["page"] = ApplicationModel::ShouldTutorial() ? Json(page->ShowStepValue()) : Json();
    out["diamondStep"] = v.TutorialDiamondStep;
    out["pigShown"] = page->TutorialPigShowed;
    out["jigsawStep"] = nullptr;
    out["hand"] = page->HandShown() ? Point(page->HandPosition()) : Json();
    Json cutouts = Json::array();
    if (page->cubeMaskGroup)
        for (engine::Vec2 p : page->cubeMaskGroup->Shown()) cutouts.push_back(Point(p));
    out["cutouts"] = std::move(cutouts);
    return out;
}

}  // namespace sim
