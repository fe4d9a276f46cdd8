#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace ZEPT {

// A 4-vector of the settings (the clip frame thickness: x top, y bottom, z right, w left).
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// The templates the jigsaw scene objects are made from, by template name; empty: none.
struct JigsawBasicSettings {
    std::string jigsawCameraPrefab;
    std::string jigsawCanvasPrefab;
    std::string jigsawGameChangeAnimPrefab;
    std::string clipPrefab;
    std::string jigsawBoardControllerPrefab;
    std::string viewImagePrefab;
    std::string viewSkeletonPrefab;
    std::string piecePrefab;

    const std::string& CameraPrefab() const { return jigsawCameraPrefab; }
    const std::string& CanvasPrefab() const { return jigsawCanvasPrefab; }
    const std::string& GameChangePrefab() const { return jigsawGameChangeAnimPrefab; }
    const std::string& ClipPrefab() const { return clipPrefab; }
    const std::string& BoardPrefab() const { return jigsawBoardControllerPrefab; }
    const std::string& ViewImagePrefab() const { return viewImagePrefab; }
    const std::string& ViewSkeletonPrefab() const { return viewSkeletonPrefab; }
    const std::string& PiecePrefab() const { return piecePrefab; }

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using S = JigsawBasicSettings;
        return std::tuple{Field("jigsawCameraPrefab", &S::jigsawCameraPrefab),
                          Field("jigsawCanvasPrefab", &S::jigsawCanvasPrefab),
                          Field("jigsawGameChangeAnimPrefab", &S::jigsawGameChangeAnimPrefab),
                          Field("clipPrefab", &S::clipPrefab),
                          Field("jigsawBoardControllerPrefab", &S::jigsawBoardControllerPrefab),
                          Field("viewImagePrefab", &S::viewImagePrefab),
                          Field("viewSkeletonPrefab", &S::viewSkeletonPrefab),
                          Field("piecePrefab", &S::piecePrefab)};
    }
};

// Where the board lies and how big it is, in the board's own units. Vectors are stored as
// arrays: [x, y] and [x, y, z, w].
struct JigsawRangeSettings {
    std::array<float, 2> boardCenterWorldPoint{0, 0};
    std::array<float, 2> boardWorldRangeByWidth{10.4f, 10.4f};
    std::array<float, 4> jigsawClipThickness{0.01f, 0.11f, 0, 0};

    engine::Vec2 BoardCenter() const {
        return {boardCenterWorldPoint[0], boardCenterWorldPoint[1]};
    }
    engine::Vec2 BoardRange() const {
        return {boardWorldRangeByWidth[0], boardWorldRangeByWidth[1]};
    }
    Vec4 ClipThickness() const {
        const auto& t = jigsawClipThickness;
        return {t[0], t[1], t[2], t[3]};
    }

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using S = JigsawRangeSettings;
        return std::tuple{Field("boardCenterWorldPoint", &S::boardCenterWorldPoint),
                          Field("boardWorldRangeByWidth", &S::boardWorldRangeByWidth),
                          Field("jigsawClipThickness", &S::jigsawClipThickness)};
    }
};

// Sorting orders, kept relative to `baseSortingOrder`: a property reads base + field and its
// setter stores the value minus the base, so moving the base moves every order with it.
struct JigsawSortingOrderSettings {
    int baseSortingOrder = 0;
    int firstOrder = 2;
    int completeOrder = 1;
    int freshOrder = 200;
    int scrollOrder = 2000;
    int holdOrder = 2001;
    int groupFirstOrder = 2000;  // not an order: the smallest group index

    int FirstOrder() const { return baseSortingOrder + firstOrder; }
    int CompleteOrder() const { return baseSortingOrder + completeOrder; }
    int FreshOrder() const { return baseSortingOrder + freshOrder; }
    int ScrollOrder() const { return baseSortingOrder + scrollOrder; }
    int HoldOrder() const { return baseSortingOrder + holdOrder; }
    int GroupFirstOrder() const { return baseSortingOrder + groupFirstOrder; }
    void SetFirstOrder(int value) { firstOrder = value - baseSortingOrder; }
    void SetCompleteOrder(int value) { completeOrder = value - baseSortingOrder; }
    void SetFreshOrder(int value) { freshOrder = value - baseSortingOrder; }
    void SetScrollOrder(int value) { scrollOrder = value - baseSortingOrder; }
    void SetHoldOrder(int value) { holdOrder = value - baseSortingOrder; }
    void SetGroupFirstOrder(int value) { groupFirstOrder = value - baseSortingOrder; }

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using S = JigsawSortingOrderSettings;
        return std::tuple{
            Field("baseSortingOrder", &S::baseSortingOrder), Field("firstOrder", &S::firstOrder),
            Field("completeOrder", &S::completeOrder),       Field("freshOrder", &S::freshOrder),
            Field("scrollOrder", &S::scrollOrder),           Field("holdOrder", &S::holdOrder),
            Field("groupFirstOrder", &S::groupFirstOrder)};
    }
};

// Depths of clips, kept relative to `baseDepth` like the orders.
struct JigsawDepthSettings {
    float baseDepth = 0;
    float holdDepth = -10;  // world z of a board clip while it is dragged
    float dropDepth = -1;   // local z of a clip lying loose on the board

    float HoldDepth() const { return baseDepth + holdDepth; }
    float DropDepth() const { return baseDepth + dropDepth; }
    void SetHoldDepth(float value) { holdDepth = value - baseDepth; }
    void SetDropDepth(float value) { dropDepth = value - baseDepth; }

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using S = JigsawDepthSettings;
        return std::tuple{Field("baseDepth", &S::baseDepth), Field("holdDepth", &S::holdDepth),
                          Field("dropDepth", &S::dropDepth)};
    }
};

// The jigsaw settings asset: the four groups, loaded once by name from the configuration folder.
// Missing fields keep the defaults above, and so do fields of the wrong kind (logged); an asset
// that is missing or is not JSON logs and gives the defaults throughout.
class JigsawSettings {
  public:
    static constexpr const char* assetName = "ZEPT_JigsawSettings";

    JigsawBasicSettings _jigsawBasicSettings;
    JigsawSortingOrderSettings _JigsawSortingOrderSettings;
    JigsawDepthSettings _jigsawDepthSettings;
    JigsawRangeSettings _jigsawRangeSettings;

    // The folder holding the configuration assets; the next use of Instance loads from it.
    static void Bind(std::filesystem::path configFolder);
    // Forgets folder and instance; the next use loads again (and finds no asset until bound).
    static void Unbind();
    // Loaded on first use, then kept for the run.
    static JigsawSettings& Instance();
    // The asset `assetName` + ".json" in `configFolder`; a field of the wrong kind keeps its
    // default (logged).
    static JigsawSettings Load(const std::filesystem::path& configFolder);

    // The groups of the instance, read fresh at every use.
    static JigsawBasicSettings& Basic() { return Instance()._jigsawBasicSettings; }
    static JigsawRangeSettings& Range() { return Instance()._jigsawRangeSettings; }
    static JigsawSortingOrderSettings& Order() { return Instance()._JigsawSortingOrderSettings; }
    static JigsawDepthSettings& Depth() { return Instance()._jigsawDepthSettings; }

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using S = JigsawSettings;
        return std::tuple{Field("_jigsawBasicSettings", &S::_jigsawBasicSettings),
                          Field("_JigsawSortingOrderSettings", &S::_JigsawSortingOrderSettings),
                          Field("_jigsawDepthSettings", &S::_jigsawDepthSettings),
                          Field("_jigsawRangeSettings", &S::_jigsawRangeSettings)};
    }
};

}  // namespace ZEPT
