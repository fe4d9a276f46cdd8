#pragma once
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/Json.h"

namespace ZEPT {

// Where a piece is: waiting in the tray, loose on the board, or snapped into its place.
enum class ClipStatus { Scroll = 0, Board = 1, Complete = 2 };

// A pair of ints; here a picture's piece grid, X columns by Y rows.
struct IntRange {
    int X = 0;
    int Y = 0;

    friend bool operator==(const IntRange&, const IntRange&) = default;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field("X", &IntRange::X), Field("Y", &IntRange::Y)};
    }
};

// The saved state of one piece. Field order is the stored order.
struct JigsawClipProgressData {
    int Index = 0;  // row * side.X + column
    ClipStatus Status = ClipStatus::Scroll;
    // Local position on the board, only while Status is Board. The stored key keeps this spelling.
    std::optional<std::array<float, 3>> BoradPosition;
    int RotateIndex = -1;  // -1: not rotated
    int Group = 0;         // 0: in no group

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field("Index", &JigsawClipProgressData::Index),
                          Field("Status", &JigsawClipProgressData::Status),
                          Field("BoradPosition", &JigsawClipProgressData::BoradPosition),
                          Field("RotateIndex", &JigsawClipProgressData::RotateIndex),
                          Field("Group", &JigsawClipProgressData::Group)};
    }
};

// The saved progress of one picture. Field order is the stored order.
struct JigsawProgressData {
    int index = 0;
    std::string id;
    IntRange side;
    bool isRotate = false;
    int progress = 0;      // 0 never saved, 1..99 share complete (at least 1 once saved), 100 done
    float totalSpend = 0;  // seconds played, over every time the picture was open
    std::optional<std::vector<JigsawClipProgressData>> data;  // none until first opened

    // "init", "continue" or "complete", from `progress`.
    std::string GetOpenStatus() const;
    int PieceCount() const { return side.X * side.Y; }

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field("index", &JigsawProgressData::index),
                          Field("id", &JigsawProgressData::id),
                          Field("side", &JigsawProgressData::side),
                          Field("isRotate", &JigsawProgressData::isRotate),
                          Field("progress", &JigsawProgressData::progress),
                          Field("totalSpend", &JigsawProgressData::totalSpend),
                          Field("data", &JigsawProgressData::data)};
    }
};

}  // namespace ZEPT
