/*
 * Reads animator controllers and sound cues from JSON files under the config folder; a controller
 * is loaded anew on each request, while a cue is looked up once and then served from memory.
 */
#include "game/ConfigAssets.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/Files.h"

namespace game {

std::shared_ptr<const engine::AnimatorController> ConfigAssets::Controller(
    const std::string& name) {
    std::string path = engine::files::Join({folder, "anim", name + ".json"});
    auto text = engine::files::ReadAll(path);
    if (!text) return nullptr;
    auto loaded = engine::AnimatorController::Load(*text);
    if (!loaded.controller) engine::Log::Error("animator " + path + ": " + loaded.error);
    return loaded.controller;
}

const AudioCueSO* ConfigAssets::Cue(const std::string& name) {
    for (size_t i = 0; i < cueNames_.size(); ++i)
        if (cueNames_[i] == name) return cues_[i].get();
    auto cue = std::make_unique<AudioCueSO>();
    std::string path = engine::files::Join({folder, "audio_cues.json"});
    auto text = engine::files::ReadAll(path);
    // Parsing without exceptions turns malformed text into a discarded value, which is no object,
    // so it ends in the warning like a missing file.
    auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (doc.is_object() && doc.contains(name)) {
        std::string error = engine::AudioCueData::Parse(doc[name], *cue);
        if (!error.empty()) engine::Log::Error("audio cue " + name + ": " + error);
    } else {
        engine::Log::Warning("audio cue " + name + " is not configured");
    }
    // Failed lookups are stored too, so a name is logged at most once.
    cueNames_.push_back(name);
    cues_.push_back(std::move(cue));
    return cues_.back().get();
}

}  // namespace game
