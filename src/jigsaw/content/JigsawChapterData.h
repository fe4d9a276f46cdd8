#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/data/Json.h"

namespace ZEPT {

// One catalogue entry as the content server sends it and the store keeps it; entry
// `chapterIdInt` N is the picture with index N - 1.
struct JigsawChapterData {
    std::string id;
    std::string chapterId;
    std::string previewImage;  // URL of the preview (JPEG)
    int chapterIdInt = 0;
    std::string androidAsset;  // URL of the picture package
    std::string iosAsset;
    int64_t modifyTime = 0;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field("id", &JigsawChapterData::id),
                          Field("chapterId", &JigsawChapterData::chapterId),
                          Field("previewImage", &JigsawChapterData::previewImage),
                          Field("chapterIdInt", &JigsawChapterData::chapterIdInt),
                          Field("androidAsset", &JigsawChapterData::androidAsset),
                          Field("iosAsset", &JigsawChapterData::iosAsset),
                          Field("modifyTime", &JigsawChapterData::modifyTime)};
    }
};

}  // namespace ZEPT
