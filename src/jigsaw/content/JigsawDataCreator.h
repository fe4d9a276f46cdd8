#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jigsaw/content/JigsawProgressData.h"

namespace ZEPT {

// Picture ids and fresh progress records. Any index has an id and a record: nothing here checks
// it against the catalogue size.
class JigsawDataCreator {
  public:
    // The files shipped read-only with the app (the shared animation data and the first ten
    // pictures), in shipping order.
    static const std::vector<std::string>& streamingAssetsNameLst();

    // "jigsaw_" + index + 1 in at least three digits: 0 -> "jigsaw_001", 999 -> "jigsaw_1000".
    static std::string IndexToId(int index);
    // The reverse for ids of that form ("jigsaw_007" -> 6); none for anything else.
    static std::optional<int> IdToIndex(std::string_view id);
    // A record of the picture never saved: 6 by 8 pieces, no piece list yet.
    static JigsawProgressData CreateJigsawProgressData(int index);
    static bool IsAssetsInStreamingAssetsPath(std::string_view name);
};

}  // namespace ZEPT
