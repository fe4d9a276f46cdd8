/*
 * Describes the JSON shape of the catalogue reply: a response holds a data object, which holds the
 * chapter list. Each JsonFields ties a key to its member, so a new member needs an entry there as
 * well.
 */
#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/Json.h"
#include "jigsaw/content/JigsawChapterData.h"

namespace ZEPT {

struct JigsawChapterDataList {
    // Optional, so that no list can be told from an empty one.
    std::optional<std::vector<JigsawChapterData>> list;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field("list", &JigsawChapterDataList::list)};
    }
};

// The catalogue response; only status, msg and data.list are acted on.
struct JigsawResponseData {
    int status = 0;
    std::string msg;
    // Two levels can be absent: check data, then its list, before reading chapters.
    std::optional<JigsawChapterDataList> data;
    int totalCnt = 0;
    int page = 0;
    int step = 0;
    bool shuffle = false;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field("status", &JigsawResponseData::status),
                          Field("msg", &JigsawResponseData::msg),
                          Field("data", &JigsawResponseData::data),
                          Field("totalCnt", &JigsawResponseData::totalCnt),
                          Field("page", &JigsawResponseData::page),
                          Field("step", &JigsawResponseData::step),
                          Field("shuffle", &JigsawResponseData::shuffle)};
    }
};

}  // namespace ZEPT
