/*
 * Builds a controller from JSON in stages, each looking up what earlier ones stored: clips, state
 * names, the states' links, the default state, then transitions. Names of clips and states are
 * resolved here to pointers and indexes, so an unknown one fails the load instead of surfacing
 * during playback. The first error drops the half-built controller and returns only its text.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/data/ConfigValue.h"

namespace engine {
namespace {

AnimatorController::LoadResult Fail(std::string error) {
    return {nullptr, std::move(error)};
}

}  // namespace

// Returns -1 for an unknown name. The loader relies on that both to reject duplicates and to
// report bad references.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result points into clips_, so it holds only while that vector does not grow; the loader
// therefore links states after all clips are in.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip.name == name) return &clip;
    return nullptr;
}

AnimatorController::LoadResult AnimatorController::Load(std::string_view json,
                                                        const SpriteResolver& sprites) {
    // The false turns parse exceptions off; bad text comes back as a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded()) return Fail("animator controller: not valid JSON");
    return FromJson(j, sprites);
}

AnimatorController::LoadResult AnimatorController::FromJson(const nlohmann::json& j,
                                                            const SpriteResolver& sprites) {
    if (!j.is_object()) return Fail("animator controller: not an object");
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("clips")) {
        if (!j["clips"].is_array()) return Fail("\"clips\" must be an array");
        for (const auto& cj : j["clips"]) {
            AnimationClip clip;
            if (auto err = AnimationClip::Parse(cj, sprites, clip); !err.empty()) return Fail(err);
            // Checked before the clip is stored, or it would find itself.
            if (c->FindClip(clip.name)) return Fail("clip \"" + clip.name + "\" defined twice");
            c->clips_.push_back(std::move(clip));
        }
    }
    // At least one state must exist, because defaultState_ starts at index 0 and is used as it is
    // when no default is named.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return Fail("a controller needs a non-empty \"states\" array");
    // Names first, so "next" may point forward.
    for (const auto& sj : j["states"]) {
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
            return Fail("a state needs a string \"name\"");
        std::string name = sj["name"].get<std::string>();
        if (c->FindState(name) >= 0) return Fail("state \"" + name + "\" defined twice");
        // The null clip and -1 are already the right values for a state that names neither; the
        // next loop fills in the others.
        c->states_.push_back({name, Animator::StringToHash(name), nullptr, -1});
    }
    for (size_t i = 0; i < c->states_.size(); ++i) {
        // The first pass stored exactly one state per array element or failed, so index i means
        // the same state in both.
        const auto& sj = j["states"][i];
        State& state = c->states_[i];
        std::string where = "state \"" + state.name + "\": ";
        // An empty name, or a value that is not a name (logged), means none.
        if (std::string clip = config::Text(sj, "clip", {}, where); !clip.empty()) {
            state.clip = c->FindClip(clip);
            if (!state.clip) return Fail(where + "unknown clip \"" + clip + "\"");
        }
        if (std::string next = config::Text(sj, "next", {}, where); !next.empty()) {
            state.next = c->FindState(next);
            if (state.next < 0) return Fail(where + "unknown next state \"" + next + "\"");
        }
    }
    if (std::string name = config::Text(j, "default", {}, "animator controller"); !name.empty()) {
        c->defaultState_ = c->FindState(name);
        if (c->defaultState_ < 0) return Fail("unknown default state \"" + name + "\"");
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) return Fail("\"transitions\" must be an array");
        for (const auto& tj : j["transitions"]) {
            if (!tj.is_object() || !tj.contains("trigger") || !tj["trigger"].is_string() ||
                !tj.contains("to") || !tj["to"].is_string())
                return Fail("a transition needs a string \"trigger\" and a string \"to\"");
            std::string trigger = tj["trigger"].get<std::string>();
            std::string to = tj["to"].get<std::string>();
            // Only the hash of the trigger is kept, matching what SetTrigger stores, so a misspelt
            // trigger name is not noticed at load.
            Transition t{Animator::StringToHash(trigger), {}, c->FindState(to)};
            if (t.to < 0) return Fail("trigger \"" + trigger + "\": unknown state \"" + to + "\"");
            // A missing or empty "from" leaves the list empty, which TakeTransition reads as any
            // state.
            if (tj.contains("from")) {
                if (!tj["from"].is_array())
                    return Fail("trigger \"" + trigger + "\": \"from\" must be an array");
                for (const auto& fj : tj["from"]) {
                    // An entry that is not a string takes the same -1 path as an unknown name, and
                    // dump() can print either.
                    int from = fj.is_string() ? c->FindState(fj.get<std::string>()) : -1;
                    if (from < 0)
                        return Fail("trigger \"" + trigger + "\": unknown state " + fj.dump());
                    t.from.push_back(from);
                }
            }
            c->transitions_.push_back(std::move(t));
        }
    }
    // Moves the pointer, not the controller, so the states' clip pointers stay valid.
    return {std::move(c), {}};
}

}  // namespace engine
