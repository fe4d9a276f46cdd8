/*
 * Reads the jigsaw scene for the player and the report: it finds clips, converts between board,
 * world, reference and screen points, tells whether the game is at rest and describes its state as
 * JSON. Lookups start at the manager, and a missing part gives a null, empty or unconverted
 * result. The player presses where VisiblePointOf points and waits on JigsawSettled, so their
 * answers decide where and when it acts.
 */
#include "JigsawView.h"

#include <cmath>

#include "GameView.h"
#include "engine/core/Node.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawCompletePopup.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/content/JigsawNoPiecePopup.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipGroup.h"
#include "jigsaw/play/JigsawScrollController.h"

namespace sim {

using engine::json::Json;

ZEPT::JigsawManager* Jigsaw(engine::World& world) {
    return ZEPT::JigsawManager::Instance(world);
}

engine::Camera* JigsawCamera(engine::World& world) {
    return ZEPT::JigsawManager::JigsawCamera(world);
}

// The index is a place in AllClips; one out of range gives null, so callers may pass a number
// straight from a scenario.
ZEPT::JigsawClip* JigsawClipOf(engine::World& world, int index) {
    ZEPT::JigsawManager* jigsaw = Jigsaw(world);
    if (!jigsaw || index < 0 || index >= static_cast<int>(jigsaw->AllClips().size()))
        return nullptr;
    return jigsaw->AllClips()[index];
}

// Tries points on growing squares around the centre and returns the first where a press would
// reach this clip, or nothing if another clip or the interface covers them all.
std::optional<engine::Vec2> VisiblePointOf(engine::World& world, const ZEPT::JigsawClip& clip) {
    engine::Camera* camera = JigsawCamera(world);
    if (!camera) return std::nullopt;
    const engine::Node& node = clip.GetNode();
    const float h = ZEPT::JigsawClip::HalfExtent(node.LossyScale().y);
    const auto& gestures = world.Get<engine::Gestures>();
    const auto& input = world.Get<engine::Input>();
    // The centre first, then outwards over the piece's own cell.
    constexpr int kSteps = 4;
    for (int ring = 0; ring <= kSteps; ++ring)
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dy = -ring; dy <= ring; ++dy) {
                // Keeps only the outline of the square, as the inside was tried by smaller rings:
                // 1 point, then 8, 16, 24 and 32, 81 in all.
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                // The outermost ring lies at 0.9 of the half extent, inside the cell's edge: with
                // h = 1 the spacing is 0.225 and ring 4 is at 0.9.
                const float f = 0.9f * h / kSteps;
                const engine::Vec3 at = node.Position() + engine::Vec3{dx * f, dy * f, 0};
                const engine::Vec2 screen = camera->WorldToScreenPoint(at);
                // The pick must be this clip's own node, and the interface must not lie over the
                // point.
                if (gestures.Pick(screen) == &node && !input.IsOverUI(screen)) return screen;
            }
    return std::nullopt;
}

// A board point lies at depth 0 in the board node's own space. Without a board the numbers pass
// through unchanged.
engine::Vec3 BoardToWorld(engine::World& world, engine::Vec2 board) {
    ZEPT::JigsawManager* jigsaw = Jigsaw(world);
    ZEPT::JigsawBoardController* b = jigsaw ? jigsaw->BoardController() : nullptr;
    return b ? b->GetNode().TransformPoint({board.x, board.y, 0}) : engine::Vec3{board.x, board.y};
}

// The reverse of BoardToWorld; the depth is dropped.
engine::Vec2 WorldToBoard(engine::World& world, engine::Vec3 at) {
    ZEPT::JigsawManager* jigsaw = Jigsaw(world);
    ZEPT::JigsawBoardController* b = jigsaw ? jigsaw->BoardController() : nullptr;
    const engine::Vec3 local = b ? b->GetNode().InverseTransformPoint(at) : at;
    return {local.x, local.y};
}

// Reference points count from the canvas rectangle's x and y, not from its pivot: with r.x = -540,
// a reference x of 100 is local x -440. Without a canvas the point comes back unchanged.
engine::Vec2 ReferenceToScreen(engine::World& world, engine::Vec2 reference) {
    ZEPT::JigsawManager* jigsaw = Jigsaw(world);
    ZEPT::JigsawCanvas* canvas = jigsaw ? jigsaw->Canvas() : nullptr;
    auto* ui = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr;
    auto* rect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    if (!ui || !rect) return reference;
    const engine::Rect r = rect->LocalRect();
    const engine::Vec3 at =
        canvas->GetNode().TransformPoint({r.x + reference.x, r.y + reference.y, 0});
    return ui->WorldToScreen(at);
}

// At rest means no transition, no sliding tray and no animating clip. The transition is tested
// first, so it counts even without a manager; with no manager there is nothing else to wait for.
bool JigsawSettled(engine::World& world) {
    if (TransitionShown(world)) return false;
    ZEPT::JigsawManager* jigsaw = Jigsaw(world);
    if (!jigsaw) return true;
    if (jigsaw->ScrollController() && jigsaw->ScrollController()->IsSliding()) return false;
    for (ZEPT::JigsawClip* clip : jigsaw->AllClips())
        if (clip->IsAnimating()) return false;
    return true;
}

std::string JigsawPopup(engine::World& world) {
    ZEPT::JigsawManager* jigsaw = Jigsaw(world);
    ZEPT::JigsawCanvas* canvas = jigsaw ? jigsaw->Canvas() : nullptr;
    if (!canvas || !canvas->GetNode().ActiveInHierarchy()) return "";
    // The no-piece popup wins if both are shown, as only one name is returned.
    if (canvas->jigsawNoPiecePopup && canvas->jigsawNoPiecePopup->IsShown()) return "JigsawNoPiece";
    if (canvas->jigsawCompletePopup && canvas->jigsawCompletePopup->IsShown())
        return "JigsawComplete";
    return "";
}

namespace {

// Four decimals: 0.123456 becomes about 0.1235, which keeps tiny float differences out of reports.
Json Rounded(float v) {
    return std::round(v * 10000) / 10000;
}

}  // namespace

// Null unless there is a manager, a progress record and at least one clip, so readers of the
// report must expect null as well as an object.
Json JigsawState(engine::World& world) {
    ZEPT::JigsawManager* jigsaw = Jigsaw(world);
    const auto* record =
        jigsaw && jigsaw->DataController() ? jigsaw->DataController()->ProgressData() : nullptr;
    if (!jigsaw || !record || jigsaw->AllClips().empty()) return nullptr;
    Json out = Json::object();
    out["index"] = record->index;
    out["restClipNumber"] = jigsaw->RestClipNumber();
    Json tray = Json::array(), shown = Json::array();
    bool edge = false;
    // Without a scroll controller the tray fields are still written, as false and two empty
    // arrays.
    if (const ZEPT::JigsawScrollController* scroll = jigsaw->ScrollController()) {
        edge = scroll->IsUseRange();
        for (int p : scroll->CurrentList()) tray.push_back(p);
        for (const auto& entry : scroll->ShowedClips()) shown.push_back(entry->Clip->ModelIndex());
    }
    out["edgeMode"] = edge;
    out["tray"] = std::move(tray);
    out["shown"] = std::move(shown);
    Json clips = Json::array();
    // Positions are the clips' local ones, and a clip without a group reports group 0.
    for (const ZEPT::JigsawClip* clip : jigsaw->AllClips()) {
        const engine::Vec3 p = clip->LocalPosition();
        const ZEPT::JigsawClipGroup* group = clip->Group();
        clips.push_back({{"i", clip->ModelIndex()},
                         {"status", static_cast<int>(clip->Status())},
                         {"rot", clip->RotateIndex()},
                         {"group", group ? group->Index() : 0},
                         {"pos", Json::array({Rounded(p.x), Rounded(p.y)})},
                         {"order", clip->SortingOrder()}});
    }
    out["clips"] = std::move(clips);
    const std::string popup = JigsawPopup(world);
    // No popup is written as null, not as an empty text.
    out["popup"] = popup.empty() ? Json(nullptr) : Json(popup);
    return out;
}

}  // namespace sim
