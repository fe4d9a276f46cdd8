#include "services/StatisticsController.h"

#include "core/SceneInstances.h"

StatisticsController* StatisticsController::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<StatisticsController>();
}

void StatisticsController::Awake() {
    GetWorld().Get<SceneInstances>().Register(*this);
}

void StatisticsController::LogEvent(std::string_view eventId,
                                    const AnalyticsAttributes& attributes) {
    if (service_) service_->LogEvent(eventId, attributes);
}

void StatisticsController::SetUserProperty(std::string_view name, std::string_view value) {
    if (service_) service_->SetUserProperty(name, value);
}
