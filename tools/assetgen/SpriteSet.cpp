/*
 * Draws sprites in memory as they are added, then saves them as PNG files with a JSON list
 * describing them. Drawing happens inside Add, so the callback is not kept and Write only saves
 * finished surfaces. Both the files and the list follow the order of the Add calls.
 */
#include "SpriteSet.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace assetgen {

void SpriteSet::Add(SpriteInfo info, const DrawFn& draw) {
    Surface surface = NewSurface(info.width, info.height);
    {
        // The inner scope ends the context before the surface is flushed and handed over.
        Context cr(cairo_create(surface.get()));
        draw(cr.get(), info.width, info.height);
    }
    cairo_surface_flush(surface.get());
    // Moving info is only possible now, after its width and height have sized the surface and the
    // drawing.
    sprites_.push_back({std::move(info), std::move(surface)});
}

std::string SpriteSet::Json() const {
    // ordered_json keeps keys in insertion order, where the plain json type would sort them.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Sprite& s : sprites_) {
        const SpriteInfo& i = s.info;
        nlohmann::ordered_json e;
        e["name"] = i.name;
        e["width"] = i.width;
        e["height"] = i.height;
        e["pivot"] = {{"x", i.pivotX}, {"y", i.pivotY}};
        e["pixelsPerUnit"] = i.pixelsPerUnit;
        e["border"] = {{"left", i.border.left},
                       {"bottom", i.border.bottom},
                       {"right", i.border.right},
                       {"top", i.border.top}};
        list.push_back(std::move(e));
    }
    nlohmann::ordered_json root;
    root["sprites"] = std::move(list);
    return root.dump(2) + "\n";
}

bool SpriteSet::Write(const std::filesystem::path& folder, std::string& error) const {
    for (const Sprite& s : sprites_) {
        std::string path = (folder / (s.info.name + ".png")).string();
        cairo_status_t status = cairo_surface_write_to_png(s.pixels.get(), path.c_str());
        if (status != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + path + ": " + cairo_status_to_string(status);
            return false;
        }
    }
    // Written last, so a failed PNG leaves the list untouched.
    std::ofstream json(folder / "sprites.json", std::ios::binary);
    json << Json();
    if (!json) {
        error = "cannot write " + (folder / "sprites.json").string();
        return false;
    }
    return true;
}

}  // namespace assetgen
