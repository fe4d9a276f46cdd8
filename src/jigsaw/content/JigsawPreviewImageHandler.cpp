/*
 * Builds a displayable sprite from one picture's preview file. MakeLoadJob hands the base class a
 * job that decodes the file, and a successful job returns a second step that fills Sprite, which
 * is what IsLoaded tests.
 */
#include "jigsaw/content/JigsawPreviewImageHandler.h"

#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"

namespace ZEPT {

// The id is copied, not moved, because the same call also reads it to build the file name and
// argument order is unspecified.
JigsawPreviewImageHandler::JigsawPreviewImageHandler(JigsawContentContext& context, int index,
                                                     std::string id, std::string webUrl,
                                                     bool builtIn)
    : JigsawCachedFileHandler(context, index, id, id + "_preview.jpg", std::move(webUrl), builtIn),
      PreviewName(AssetsName + "_preview.jpg") {}

std::string JigsawPreviewImageHandler::NoSourceError() const {
    return "no file can not load ' " + PreviewName + " '";
}

JigsawCachedFileHandler::LoadJob JigsawPreviewImageHandler::MakeLoadJob() {
    return [this, name = PreviewName, cache = CachePath,
            limits = ImageLimits()](const std::string& path) -> Loaded {
        engine::ImageLoad image = engine::LoadImageFile(path, limits);
        // A decode error returns without a second step, so Sprite keeps its value.
        if (!image.Ok()) return {image.error, {}};
        auto texture = std::make_shared<engine::Texture>(std::move(image.image), name);
        texture->SetSourceFile(cache);  // where the file is once it loaded
        auto sprite = std::make_shared<engine::Sprite>();
        // The size must be read before the texture pointer is moved away below.
        sprite->rect = {0, 0, static_cast<float>(texture->Width()),
                        static_cast<float>(texture->Height())};
        sprite->texture = std::move(texture);
        sprite->name = name;
        return {{}, [this, sprite] { Sprite = sprite; }};
    };
}

void JigsawPreviewImageHandler::OnFetchStart() {
    engine::Log::Info(" temporary path " + CachePath);
}

void JigsawPreviewImageHandler::OnSaved() {
    engine::Log::Info("saveFile " + CachePath);
}

}  // namespace ZEPT
