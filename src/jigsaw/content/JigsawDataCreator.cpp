/*
 * Turns picture indexes into ids and back, makes blank progress records and knows which asset
 * names ship with the app. Indexes count from 0 and the numbers in ids from 1, so both conversions
 * shift by one.
 */
#include "jigsaw/content/JigsawDataCreator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace ZEPT {

namespace {
constexpr std::string_view kIdPrefix = "jigsaw_";
}

const std::vector<std::string>& JigsawDataCreator::streamingAssetsNameLst() {
    static const std::vector<std::string> names{
        "spine_common", "jigsaw_001", "jigsaw_002", "jigsaw_003", "jigsaw_004", "jigsaw_005",
        "jigsaw_006",   "jigsaw_007", "jigsaw_008", "jigsaw_009", "jigsaw_010"};
    return names;
}

std::string JigsawDataCreator::IndexToId(int index) {
    char digits[24];
    // Widened before the 1 is added, so that the largest int cannot overflow.
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(index) + 1);
    return std::string(kIdPrefix) + digits;
}

std::optional<int> JigsawDataCreator::IdToIndex(std::string_view id) {
    if (!id.starts_with(kIdPrefix)) return std::nullopt;
    std::string_view number = id.substr(kIdPrefix.size());
    // Digits are checked first because from_chars would accept a minus sign.
    if (number.empty() || !std::all_of(number.begin(), number.end(),
                                       [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A digit string too large for an int ends here with a range error, so it gives none and not a
    // wrapped index.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value - 1;
}

JigsawProgressData JigsawDataCreator::CreateJigsawProgressData(int index) {
    JigsawProgressData record;
    record.index = index;
    record.id = IndexToId(index);
    record.side = {6, 8};
    return record;
}

bool JigsawDataCreator::IsAssetsInStreamingAssetsPath(std::string_view name) {
    const auto& names = streamingAssetsNameLst();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace ZEPT
