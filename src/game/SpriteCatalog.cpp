/*
 * Turns the JSON sprite list into settings that the assets keep under each sprite's name, in one
 * pass over the "sprites" array. A list that cannot be opened or parsed ends the load before any
 * setting is stored, while an entry without a usable name is passed over and the loop goes on.
 */
#include "game/SpriteCatalog.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/ConfigValue.h"
#include "engine/render/Assets.h"

namespace game {

void LoadSpriteCatalog(engine::Assets& assets, const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Warning("sprite list missing: " + file.string());
        return;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, so the test
    // below covers both bad syntax and a wrong shape.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        engine::Log::Warning("sprite list unreadable: " + file.string());
        return;
    }
    for (const auto& s : doc["sprites"]) {
        // A missing name reads as JSON null, which is not a string, so the entry is skipped before
        // get could throw.
        if (!s.is_object() || !s.value("name", nlohmann::json()).is_string()) continue;
        std::string name = s["name"].get<std::string>();
        std::string where = "sprite " + name;
        engine::Assets::SpriteSettings settings;
        settings.pixelsPerUnit = engine::config::Number(s, "pixelsPerUnit", 100.0f, where);
        if (settings.pixelsPerUnit <= 0) {
            engine::Log::Warning(where + ": \"pixelsPerUnit\" must be positive; using the default");
            settings.pixelsPerUnit = 100.0f;
        }
        // Without a "pivot" the settings keep their initial one.
        if (auto p = s.find("pivot"); p != s.end())
            settings.pivot = {engine::config::Number(*p, "x", 0.5f, where),
                              engine::config::Number(*p, "y", 0.5f, where)};
        if (auto b = s.find("border"); b != s.end())
            settings.border = {engine::config::Number(*b, "left", 0.0f, where),
                               engine::config::Number(*b, "bottom", 0.0f, where),
                               engine::config::Number(*b, "right", 0.0f, where),
                               engine::config::Number(*b, "top", 0.0f, where)};
        assets.SetSpriteSettings(name, settings);
    }
}

}  // namespace game
