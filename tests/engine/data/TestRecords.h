/*
 * Gives the JSON layer plain structs to fill and write. Each lists its fields in a static
 * JsonFields tuple that pairs a JSON key with a member pointer, and records nest by using one
 * another as member types. Member initialisers are the values kept when a field is missing, null
 * or bad, and the tuple's order is the order of writing and of reported problems.
 */
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/Json.h"

// Records shaped like the jigsaw store's progress list and the content server's catalogue, for
// the JSON tests and the JSON fuzz target.
namespace test_records {

using engine::json::Field;

struct IntRange {
    int X = 0, Y = 0;
    static constexpr auto JsonFields() {
        return std::tuple{Field("X", &IntRange::X), Field("Y", &IntRange::Y)};
    }
};

// Stored text holds these numbers, not the names, so changing a value changes what existing
// records mean.
enum class ClipStatus { Scroll = 0, Board = 1, Complete = 2 };

struct ClipRecord {
    int Index = 0;
    ClipStatus Status = ClipStatus::Scroll;
    // Empty when the text has null or no such key. When present it needs exactly three numbers;
    // [1,2] is refused.
    std::optional<std::array<float, 3>> BoradPosition;
    int RotateIndex = -1;
    int Group = 0;
    static constexpr auto JsonFields() {
        // The quoted keys must match stored text exactly, odd spelling included; a corrected key
        // would no longer find its value, and the field would keep its default.
        return std::tuple{Field("Index", &ClipRecord::Index), Field("Status", &ClipRecord::Status),
                          Field("BoradPosition", &ClipRecord::BoradPosition),
                          Field("RotateIndex", &ClipRecord::RotateIndex),
                          Field("Group", &ClipRecord::Group)};
    }
};

struct ProgressRecord {
    int index = 0;
    std::string id;
    IntRange side;
    bool isRotate = false;
    int progress = 0;
    float totalSpend = 0;
    // Optional so that null stays apart from an empty list and is written back as null.
    std::optional<std::vector<ClipRecord>> data;
    static constexpr auto JsonFields() {
        return std::tuple{Field("index", &ProgressRecord::index),
                          Field("id", &ProgressRecord::id),
                          Field("side", &ProgressRecord::side),
                          Field("isRotate", &ProgressRecord::isRotate),
                          Field("progress", &ProgressRecord::progress),
                          Field("totalSpend", &ProgressRecord::totalSpend),
                          Field("data", &ProgressRecord::data)};
    }
};

struct CatalogueEntry {
    std::string id;
    std::string previewImage;
    int chapterIdInt = 0;
    // Needs 64 bits: the tests read 1700000000000 into it, far beyond an int.
    int64_t modifyTime = 0;
    static constexpr auto JsonFields() {
        return std::tuple{Field("id", &CatalogueEntry::id),
                          Field("previewImage", &CatalogueEntry::previewImage),
                          Field("chapterIdInt", &CatalogueEntry::chapterIdInt),
                          Field("modifyTime", &CatalogueEntry::modifyTime)};
    }
};

struct CatalogueList {
    std::vector<CatalogueEntry> list;
    static constexpr auto JsonFields() { return std::tuple{Field("list", &CatalogueList::list)}; }
};

// The entries sit two levels down, at data.list, so a record with a single field stands between.
struct CatalogueResponse {
    int status = 0;
    std::string msg;
    CatalogueList data;
    bool shuffle = false;
    static constexpr auto JsonFields() {
        return std::tuple{
            Field("status", &CatalogueResponse::status), Field("msg", &CatalogueResponse::msg),
            Field("data", &CatalogueResponse::data), Field("shuffle", &CatalogueResponse::shuffle)};
    }
};

}  // namespace test_records
