/*
 * Declares the preview flavour of the cached file handler: the base class drives the work, and
 * these overrides supply the load job, the error text and the loaded test, all centred on Sprite.
 */
#pragma once
#include "engine/render/Texture.h"
#include "jigsaw/content/JigsawCachedFileHandler.h"

namespace ZEPT {

// One picture's preview image (id + "_preview.jpg"), cached and loaded like the package.
class JigsawPreviewImageHandler : public JigsawCachedFileHandler {
  public:
    JigsawPreviewImageHandler(JigsawContentContext& context, int index, std::string id,
                              std::string webUrl, bool builtIn);

    const std::string PreviewName;
    engine::SpritePtr Sprite;

  private:
    const std::string& LogName() const override { return PreviewName; }
    std::string NoSourceError() const override;
    bool IsLoaded() const override { return Sprite != nullptr; }
    LoadJob MakeLoadJob() override;
    // Releases this handler's share; other holders of the sprite keep it alive.
    void DropResult() override { Sprite.reset(); }
    void OnFetchStart() override;
    void OnSaved() override;
};

}  // namespace ZEPT
