/*
 * Finds a picture's file by name, reads it once and hands out the same shared object from then on.
 * Load fills the texture cache for all getters and stores null for a failure, so the disk is not
 * tried again. Sprites have their own cache on top, and Register can replace entries in both.
 */
#include "engine/render/Assets.h"

#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"

namespace engine {

void Assets::SetSpriteSettings(const std::string& name, SpriteSettings settings) {
    settings_[name] = settings;
}

std::filesystem::path Assets::FileFor(const std::string& name) const {
    std::error_code ec;
    // The first match wins, so a .png hides a .jpg of the same name. With the error code, a path
    // that cannot be examined counts as not found instead of throwing.
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        std::filesystem::path p = folder_ / (name + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

// The first load decides: a cached texture is returned as it is, whatever `decode` says now.
TexturePtr Assets::Load(const std::string& name, bool decode) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    TexturePtr texture;
    std::filesystem::path file = FileFor(name);
    if (!file.empty()) {
        ImageLoad load = decode ? LoadImageFile(file.string()) : ReadImageFileSize(file.string());
        if (load.Ok()) {
            texture = std::make_shared<Texture>(std::move(load.image), name);
            texture->SetSourceFile(file.string());
        } else {
            Log::Error(load.error);
        }
    }
    textures_.emplace(name, texture);
    return texture;
}

TexturePtr Assets::GetTexture(const std::string& name) {
    // Asked before Load, which adds the name itself; asked afterwards, the warning would never
    // appear.
    bool known = textures_.count(name) > 0;
    TexturePtr texture = Load(name, decodeAtLoad);
    if (!texture && !known) Log::Warning("Missing texture: " + name);
    return texture;
}

TexturePtr Assets::GetBakeSource(const std::string& name) {
    bool known = textures_.count(name) > 0;
    TexturePtr texture = Load(name, false);
    // The texture is shared, so the mark holds for everyone who gets this name.
    if (texture) texture->bakeSource = true;
    if (!texture && !known) Log::Warning("Missing texture: " + name);
    return texture;
}

SpritePtr Assets::GetSprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    SpritePtr sprite;
    if (TexturePtr texture = Load(name, decodeAtLoad)) {
        auto s = settings_.find(name);
        const SpriteSettings& settings = s != settings_.end() ? s->second : defaultSettings;
        sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        sprite->rect = {0, 0, static_cast<float>(texture->Width()),
                        static_cast<float>(texture->Height())};
        sprite->pivot = settings.pivot;
        sprite->pixelsPerUnit = settings.pixelsPerUnit;
        sprite->border = settings.border;
        sprite->name = name;
    } else {
        Log::Warning("Missing sprite: " + name);
    }
    sprites_.emplace(name, sprite);
    return sprite;
}

void Assets::Register(const std::string& name, SpritePtr sprite) {
    // Must come before the move below empties `sprite`. Holders of an earlier texture or sprite
    // keep the old one.
    if (sprite && sprite->texture) textures_[name] = sprite->texture;
    sprites_[name] = std::move(sprite);
}

}  // namespace engine
