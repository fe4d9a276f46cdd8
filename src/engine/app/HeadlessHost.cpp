/*
 * Drives an App without a window by injecting pointer events into the world's Input and stepping
 * fixed frames between them. Tap and Drag are built from the pointer calls and Frames, and Press
 * adds a hit test on top of Tap. Pointer positions are in screen space, which ScreenPointOf
 * derives from a UI element.
 */
#include "engine/app/HeadlessHost.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
AppOptions HeadlessOptions() {
    AppOptions o;
    o.headless = true;
    return o;
}
}  // namespace

HeadlessHost::HeadlessHost() : HeadlessHost(HeadlessOptions()) {}

HeadlessHost::HeadlessHost(AppOptions options) : app_(std::move(options)) {
    std::string error;
    app_.Open(error);  // a headless output always opens
}

void HeadlessHost::Frames(int n) {
    for (int i = 0; i < n; ++i) app_.Frame(App::kFrameStep);
}

void HeadlessHost::PointerDown(Vec2 screen, int id) {
    GetWorld().Get<Input>().PointerDown(screen, id);
}
void HeadlessHost::PointerMove(Vec2 screen, int id) {
    GetWorld().Get<Input>().PointerMove(screen, id);
}
void HeadlessHost::PointerUp(Vec2 screen, int id) {
    GetWorld().Get<Input>().PointerUp(screen, id);
}

// Press and release fall in different frames, so the world steps once with the pointer held.
void HeadlessHost::Tap(Vec2 screen, int id) {
    PointerDown(screen, id);
    Frames(1);
    PointerUp(screen, id);
    Frames(2);
}

void HeadlessHost::Drag(Vec2 from, Vec2 to, int frames, int id) {
    PointerDown(from, id);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // Steps are even and the last lands on `to`: from 0 to 100 in 4 frames gives 25, 50, 75,
        // 100. With `frames` at 0 there is no move, only the release at `to`.
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), id);
        Frames(1);
    }
    PointerUp(to, id);
    Frames(2);
}

Vec2 HeadlessHost::ScreenPointOf(const RectTransform& rect) const {
    Vec3 corners[4];
    rect.WorldCorners(corners);
    Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const Canvas* canvas = rect.GetNode().GetComponentInParent<Canvas>();
    return canvas ? canvas->WorldToScreen(centre) : Vec2{centre.x, centre.y};
}

bool HeadlessHost::Press(const Button& button) {
    const auto* rect = button.GetComponent<RectTransform>();
    if (!rect || !button.GetNode().ActiveInHierarchy()) return false;
    Vec2 at = ScreenPointOf(*rect);
    // Hits are read before the tap, which may itself change the UI. Only the front hit counts, and
    // walking up its parents lets a label inside the button pass.
    auto hits = EventSystem::Of(GetWorld()).RaycastAll(at);
    bool reached = false;
    for (Node* n = hits.empty() ? nullptr : hits.front().node; n; n = n->Parent())
        if (n == &button.GetNode()) reached = true;
    // The tap is sent even if something covers the button; the cover then receives it and the
    // result is false.
    Tap(at);
    return reached;
}

}  // namespace engine
