#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "services/AnalyticsService.h"

// The scene's door to the analytics service: event channels hand their events here, and the
// stored player state sets its user properties here. Without a service everything is dropped.
class StatisticsController : public engine::Component {
  public:
    // The world's controller; null when the scene has none.
    static StatisticsController* Instance(engine::World& world);

    void SetService(std::unique_ptr<AnalyticsService> service) { service_ = std::move(service); }
    AnalyticsService* Service() const { return service_.get(); }

    void LogEvent(std::string_view eventId, const AnalyticsAttributes& attributes);
    void SetUserProperty(std::string_view name, std::string_view value);
    // The network state found by the probe and the seconds it took, as "ad_netstate".
    void LogAdNetstate(const std::string& state, double seconds);

  protected:
    void Awake() override;
    // Asks for the network state once the scene runs.
    void Start() override;

  private:
    std::unique_ptr<AnalyticsService> service_;
};
