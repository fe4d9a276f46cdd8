/*
 * Passes events and user properties on to an optional service and logs the result of one network
 * probe when the scene starts. Awake registers the controller with the world's scene instances,
 * which is where Instance finds it.
 */
#include "services/StatisticsController.h"

#include "core/SceneInstances.h"
#include "services/NetworkUtils.h"

StatisticsController* StatisticsController::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<StatisticsController>();
}

void StatisticsController::Awake() {
    GetWorld().Get<SceneInstances>().Register(*this);
}

void StatisticsController::Start() {
    auto& network = GetWorld().Get<NetworkUtils>();
    if (!network.IsConfigured()) return;
    // The answer may come after this controller is gone, so the callback holds the world and looks
    // the controller up again. If there is none by then, the result is dropped.
    network.ReportNetState([&world = GetWorld()](const std::string& state, double seconds) {
        if (StatisticsController* statistics = Instance(world))
            statistics->LogAdNetstate(state, seconds);
    });
}

void StatisticsController::LogAdNetstate(const std::string& state, double seconds) {
    LogEvent("ad_netstate", {{"state", state}, {"time", seconds}});
}

void StatisticsController::LogEvent(std::string_view eventId,
                                    const AnalyticsAttributes& attributes) {
    if (service_) service_->LogEvent(eventId, attributes);
}

void StatisticsController::SetUserProperty(std::string_view name, std::string_view value) {
    if (service_) service_->SetUserProperty(name, value);
}
