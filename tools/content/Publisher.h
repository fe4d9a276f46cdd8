#pragma once
#include <string>
#include <vector>

#include "engine/data/Result.h"

namespace content {

// The picture size every package holds: the 6 x 8 piece grid at 100 pixels per unit.
constexpr int kPictureWidth = 1040, kPictureHeight = 1387;
// Previews are half size: the gallery draws them at half the picture's scale.
constexpr int kPreviewWidth = 520, kPreviewHeight = 694;

struct PublishOptions {
    std::string sourceDir;
    std::string baseUrl;  // where OUT is served; package and preview URLs start with it
    std::string outDir;
    std::string scramblingKey;
    int limit = -1;  // publish only the first `limit` pictures; -1 all
};

struct PublishReport {
    int pictures = 0;
    // One line per picture that was not published as given (fitted to size, defaults used).
    std::vector<std::string> notes;
};

// Turns a folder of pictures into static files:
//   OUT/jigsaw_NNN               picture package (zip: view + SkeletonData [+ its images])
//   OUT/jigsaw_NNN_preview.jpg   preview, kPreviewWidth x kPreviewHeight
//   OUT/spine_common             the shared package the app's built-in list names
//   OUT/api/tarrow/listChapters  the scrambled catalogue response
// Pictures are the folder's PNG and JPEG files whose names have no further dot, in name order;
// entry N is jigsaw_N. A picture's animated-picture data is <name>.skeleton.json beside it,
// and its further images <name>.<image>.png. Pictures of another size are scaled to cover the
// picture size and centre-cropped, unless they come with animation data, which would no longer
// fit them: those are refused. Without animation data a still one-layer "idle" is written.
engine::Result<PublishReport> Publish(const PublishOptions& options);

}  // namespace content
