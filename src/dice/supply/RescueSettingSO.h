#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/data/Json.h"

// How likely a due rescue is tried with a given number of free cells.
struct CountRatio {
    int Count = 0;
    float Ratio = 0;
    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field("Count", &CountRatio::Count),
                          engine::json::Field("Ratio", &CountRatio::Ratio)};
    }
};

// When rescue groups are due: a period counter whose period depends on the current score against
// an easy and a hard line taken from the player's last and best scores. The middle period adapts
// from game to game through the stored MidRescuePeriod.
class RescueSettingSO {
  public:
    int _easyRescuePeriod = 0;
    int _midRescueMinPeriod = 0;
    int _midRescueMaxPeriod = 0;
    std::vector<CountRatio> RestCountRatioLst;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using R = RescueSettingSO;
        return std::tuple{Field("_easyRescuePeriod", &R::_easyRescuePeriod),
                          Field("_midRescueMinPeriod", &R::_midRescueMinPeriod),
                          Field("_midRescueMaxPeriod", &R::_midRescueMaxPeriod),
                          Field("RestCountRatioLst", &R::RestCountRatioLst)};
    }

    int EasyPeriod() const { return easyPeriod; }
    int MidPeriod() const { return midPeriod; }
    int EasyLine() const { return easyLine; }
    int HardLine() const { return hardLine; }
    int CurrenRescueCnt() const { return currenRescueCnt; }
    // -1 at or above the hard line (no rescue), the easy period below the easy line, else the
    // middle one.
    int CurrentPeroid() const;

    // At the start of every dice game.
    void StartInit();
    // Counts one group roll and answers whether a rescue is due; never counts without a period.
    bool IsRescueStep();
    // The ratio for `count` free cells; -1 without an entry.
    float GetCountRatio(int count) const;
    void ResetRescueCnt(int cnt) { currenRescueCnt = cnt; }
    // At the end of every game: a game below the hard line makes middle rescues one roll more
    // frequent next time, a good one makes them the rarest.
    void SaveRescueStatus(int score);

  private:
    std::optional<std::map<int, float>> restCountRatioDic;
    int easyPeriod = 0;
    int midPeriod = 0;
    int easyLine = 0;
    int hardLine = 0;
    int currenRescueCnt = 0;
};

// Reads the rescue settings; a file that cannot be read gives settings that never rescue, a field
// of the wrong kind keeps its default (logged).
RescueSettingSO LoadRescueSetting(const std::filesystem::path& file);
