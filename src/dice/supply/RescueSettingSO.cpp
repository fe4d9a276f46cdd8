/*
 * Works out, for one game, when rescues are due. StartInit turns the stored scores into two score
 * lines and two periods, IsRescueStep counts rolls against them, and SaveRescueStatus stores the
 * middle period that the next StartInit reads back.
 */
#include "dice/supply/RescueSettingSO.h"

#include <algorithm>
#include <string>

#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "engine/store/Files.h"

int RescueSettingSO::CurrentPeroid() const {
    int score = ApplicationModel::Get().CurrentScore;
    if (score >= hardLine) return -1;
    return score < easyLine ? easyPeriod : midPeriod;
}

void RescueSettingSO::StartInit() {
    if (!restCountRatioDic) {
        restCountRatioDic.emplace();
        for (const auto& entry : RestCountRatioLst) (*restCountRatioDic)[entry.Count] = entry.Ratio;
    }
    auto& model = ApplicationModel::Get();
    easyPeriod = _easyRescuePeriod;

    int last = model.LastFinishedScore;
    // A last score of 300 gives an easy line of 400, 650 gives 650 and 1000 gives 800; from 1200
    // on it is 0, so no score from 0 up gets the easy period. A best score of 1000 gives a hard
    // line of 1000, 2000 gives 1600 and 5000 gives 2500.
    easyLine = last < 400 ? 400 : last < 800 ? last : last < 1200 ? 800 : 0;
    int best = model.HighestScore;
    hardLine = best < 800 ? 800 : best < 1600 ? best : best < 3200 ? 1600 : best / 2;

    midPeriod = model.MidRescuePeriod;
    if (midPeriod < _midRescueMinPeriod || midPeriod > _midRescueMaxPeriod) {
        midPeriod = (_midRescueMinPeriod + _midRescueMaxPeriod) / 2;
        model.MidRescuePeriod = midPeriod;  // stored with the game's end
    }
    currenRescueCnt = 0;
    engine::Log::Info("Rescue StartInit easyPeriod: " + std::to_string(easyPeriod) +
                      ", midPeriod: " + std::to_string(midPeriod) + ", easyLine: " +
                      std::to_string(easyLine) + ", hardLine: " + std::to_string(hardLine));
}

bool RescueSettingSO::IsRescueStep() {
    int period = CurrentPeroid();
    if (period == -1) return false;
    currenRescueCnt += 1;
    engine::Log::Debug("CurrenRescueCnt: " + std::to_string(currenRescueCnt));
    // The counter is not reset here, so a rescue stays due on later rolls until the caller uses
    // ResetRescueCnt.
    return currenRescueCnt >= period;
}

float RescueSettingSO::GetCountRatio(int count) const {
    if (!restCountRatioDic) return -1;
    auto it = restCountRatioDic->find(count);
    return it == restCountRatioDic->end() ? -1 : it->second;
}

void RescueSettingSO::SaveRescueStatus(int score) {
    int period = score < std::max(800, hardLine) ? midPeriod - 1 : _midRescueMaxPeriod;
    // The upper bound is raised to at least the lower one, because std::clamp is undefined when
    // its bounds are reversed.
    period =
        std::clamp(period, _midRescueMinPeriod, std::max(_midRescueMinPeriod, _midRescueMaxPeriod));
    engine::Log::Info("SaveRescueStatus : " + std::to_string(score) +
                      ", period: " + std::to_string(period));
    ApplicationModel::SaveRescueStatus(score, period);
}

RescueSettingSO LoadRescueSetting(const std::filesystem::path& file) {
    auto text = engine::files::ReadAll(file.string());
    if (!text) {
        engine::Log::Error("Rescue settings not loaded: cannot read " + file.string());
        return {};
    }
    return engine::json::ReadConfig<RescueSettingSO>(*text, file.string());
}
