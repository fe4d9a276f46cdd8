#include "game/SpriteCatalog.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Assets.h"

namespace game {

void LoadSpriteCatalog(engine::Assets& assets, const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Warning("sprite list missing: " + file.string());
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        engine::Log::Warning("sprite list unreadable: " + file.string());
        return;
    }
    for (const auto& s : doc["sprites"]) {
        if (!s.is_object() || !s.value("name", nlohmann::json()).is_string()) continue;
        engine::Assets::SpriteSettings settings;
        settings.pixelsPerUnit = s.value("pixelsPerUnit", 100.0f);
        if (auto p = s.find("pivot"); p != s.end() && p->is_object())
            settings.pivot = {p->value("x", 0.5f), p->value("y", 0.5f)};
        if (auto b = s.find("border"); b != s.end() && b->is_object())
            settings.border = {b->value("left", 0.0f), b->value("bottom", 0.0f),
                               b->value("right", 0.0f), b->value("top", 0.0f)};
        assets.SetSpriteSettings(s["name"].get<std::string>(), settings);
    }
}

}  // namespace game
