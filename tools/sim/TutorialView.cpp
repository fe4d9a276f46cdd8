/*
 * Describes the lesson overlay on screen as JSON. TutorialJson asks two lookups for a visible dice
 * lesson and a visible jigsaw tutorial, and gives null when there is neither. If both show, the
 * hand and the cutouts come from the jigsaw tutorial, while the page and the pig flag still come
 * from the dice lesson.
 */
#include "TutorialView.h"

#include <cmath>
#include <vector>

#include "core/CubeMaskGroup.h"
#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/TutorialPage.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawTutorial.h"

namespace sim {
namespace {

using engine::json::Json;

// Rounds to a tenth: 12.34 becomes 123.4, then 123, then 12.3.
Json Point(engine::Vec2 p) {
    return Json::array({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
}

Json Points(const std::vector<engine::Vec2>& points) {
    Json out = Json::array();
    for (engine::Vec2 p : points) out.push_back(Point(p));
    return out;
}

// Null when there is no game manager, no page, or a page that is not shown, so callers need a
// single test.
const TutorialPage* ShownDiceLesson(engine::World& world) {
    GameManager* game = GameManager::Instance(world);
    const TutorialPage* page = game ? game->tutorial : nullptr;
    return page && page->Shown() ? page : nullptr;
}

// Each link from manager to canvas to tutorial may be missing; a tutorial whose node is inactive
// counts as missing too.
const ZEPT::JigsawTutorial* ShownJigsawTutorial(engine::World& world) {
    ZEPT::JigsawManager* jigsaw = ZEPT::JigsawManager::Instance(world);
    const ZEPT::JigsawCanvas* canvas = jigsaw ? jigsaw->Canvas() : nullptr;
    const ZEPT::JigsawTutorial* tutorial = canvas ? canvas->jigsawTutorial : nullptr;
    return tutorial && tutorial->GetNode().ActiveInHierarchy() ? tutorial : nullptr;
}

}  // namespace

Json TutorialJson(engine::World& world) {
    const TutorialPage* dice = ShownDiceLesson(world);
    const ZEPT::JigsawTutorial* jigsaw = ShownJigsawTutorial(world);
    if (!dice && !jigsaw) return nullptr;
    Json out = Json::object();
    out["page"] = dice && ApplicationModel::ShouldTutorial() ? Json(dice->ShowStepValue()) : Json();
    out["diamondStep"] = ApplicationModel::Get().TutorialDiamondStep;
    out["pigShown"] = dice && dice->TutorialPigShowed;
    out["jigsawStep"] = jigsaw ? Json(jigsaw->TutorialStep()) : Json();
    // The early return above means that `dice` is set whenever `jigsaw` is null, so it can be
    // dereferenced here and for the hand below.
    const CubeMaskGroup* mask = jigsaw ? jigsaw->maskGroup : dice->cubeMaskGroup;
    if (jigsaw)
        out["hand"] = jigsaw->HandShown() ? Point(jigsaw->HandPosition()) : Json();
    else
        out["hand"] = dice->HandShown() ? Point(dice->HandPosition()) : Json();
    // Without a mask this is an empty list, not null, so readers can always loop over it.
    out["cutouts"] = mask ? Points(mask->Shown()) : Json::array();
    return out;
}

}  // namespace sim
