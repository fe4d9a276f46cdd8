#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace engine {

// Pictures by name from the assets folder ("dice_1" reads <folder>/dice_1.png, or .jpg), loaded
// on first use and cached. A missing or unreadable picture logs once and reads as null for good,
// and a null sprite draws nothing. Their textures keep the file, so the window output may drop
// their CPU copies.
class Assets : public System {
  public:
    static constexpr Phase kPhase = Phase::Late;

    // How a picture becomes a sprite; per-name settings win over `defaultSettings`.
    struct SpriteSettings {
        float pixelsPerUnit = 100;
        Vec2 pivot{0.5f, 0.5f};
        Vec4Border border{};
    };
    SpriteSettings defaultSettings;
    // Pictures are decoded when first loaded; without, only their size is read then and the
    // pixels when something first asks for them (runs that never draw never decode).
    bool decodeAtLoad = true;

    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& Folder() const { return folder_; }
    // Read when the sprite is first loaded.
    void SetSpriteSettings(const std::string& name, SpriteSettings settings);

    TexturePtr GetTexture(const std::string& name);
    // A picture only baked into other textures (a piece-shape mask): its size is read now, its
    // pixels when the first bake asks for them, and it is never uploaded.
    TexturePtr GetBakeSource(const std::string& name);
    SpritePtr GetSprite(const std::string& name);
    // Publishes a sprite made in code (composited, downloaded) under a name.
    void Register(const std::string& name, SpritePtr sprite);
    // Every texture loaded so far by name (null for a picture that did not load).
    const std::unordered_map<std::string, TexturePtr>& Textures() const { return textures_; }

    void Tick(World&, float) override {}

  private:
    std::filesystem::path FileFor(const std::string& name) const;
    // Cached; logs decode errors only. `decode` false reads the size only.
    TexturePtr Load(const std::string& name, bool decode);

    std::filesystem::path folder_;
    std::unordered_map<std::string, SpriteSettings> settings_;
    std::unordered_map<std::string, TexturePtr> textures_;
    std::unordered_map<std::string, SpritePtr> sprites_;
};

}  // namespace engine
