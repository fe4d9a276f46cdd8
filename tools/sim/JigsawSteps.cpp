/*
 * Turns jigsaw steps from JSON into Step fields and carries them out with a JigsawPlayer. The op's
 * number goes into step.piece whatever it means: a picture index, a piece or a count of slots.
 * Parsing and performing share this layout, so a change to one needs the other.
 */
#include "JigsawSteps.h"

#include <array>

#include "JigsawPlayer.h"

namespace sim {
namespace {

using engine::json::Json;

// A new op needs an entry here, its checks in ParseJigsawStep and a branch in PerformJigsawStep.
constexpr std::array<const char*, 5> kJigsawOps = {"picture", "pull", "drag", "tap_clip",
                                                   "scroll_tray"};

// The range is tested before the cast, so 3000000000 gives no value instead of a changed number.
std::optional<int> Int(const Json& v) {
    auto i = engine::json::ToInt(v);
    if (!i || *i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
    return static_cast<int>(*i);
}

// Writes to the step only after every check, so a failed parse leaves bx and by as they were.
bool Point(const Json* v, Step& step) {
    if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        return false;
    step.bx = (*v)[0].get<float>();
    step.by = (*v)[1].get<float>();
    return true;
}

}  // namespace

bool IsJigsawOp(const std::string& key) {
    for (const char* op : kJigsawOps)
        if (key == op) return true;
    return false;
}

// The step's op must be a key of the object, since at() throws for a missing one.
std::string ParseJigsawStep(const Json& s, Step& step) {
    const std::string& op = step.op;
    // Extra keys belong to their op: "to" is refused in a tap_clip step.
    for (const auto& [key, value] : s.items()) {
        const bool extra =
            (op == "pull" && key == "to") || (op == "drag" && (key == "to" || key == "to_tray_x"));
        if (key != op && !extra) return "unknown key \"" + key + "\" in a " + op + " step";
    }
    auto n = Int(s.at(op));
    if (!n) return op + " takes a whole number";
    step.piece = *n;
    // Only scroll_tray may be negative, which scrolls back to earlier positions.
    if (op == "picture" && *n < 0) return "picture takes a picture index of 0 or more";
    if ((op == "pull" || op == "drag" || op == "tap_clip") && *n < 0)
        return op + " takes a piece index of 0 or more";
    if (op == "pull" && !Point(engine::json::Find(s, "to"), step))
        return "pull takes \"to\": a board point [X, Y]";
    if (op == "drag") {
        const Json* to = engine::json::Find(s, "to");
        const Json* tray = engine::json::Find(s, "to_tray_x");
        // True when both targets are given or neither is.
        if ((to != nullptr) == (tray != nullptr))
            return "drag takes either \"to\" [X, Y] or \"to_tray_x\" SX";
        if (to && !Point(to, step)) return "drag's \"to\" is a board point [X, Y]";
        if (tray) {
            if (!tray->is_number()) return "to_tray_x is a screen x in reference pixels";
            step.toTray = true;
            step.trayX = tray->get<float>();
        }
    }
    return {};
}

// The player lives for this one step, so it carries nothing over to the next.
std::string PerformJigsawStep(const Step& step, AppHost& app) {
    JigsawPlayer player(app);
    const std::string& op = step.op;
    if (op == "picture") return player.OpenPicture(step.piece);
    if (op == "pull") return player.Pull(step.piece, {step.bx, step.by});
    if (op == "drag")
        return step.toTray ? player.DragToTray(step.piece, step.trayX)
                           : player.Drag(step.piece, {step.bx, step.by});
    if (op == "tap_clip") return player.TapClip(step.piece);
    if (op == "scroll_tray") return player.ScrollTray(step.piece);
    return "unknown jigsaw step " + op;
}

}  // namespace sim
