#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

// One attribute value of an analytics event, of the kinds an event channel declares.
using AnalyticsValue = std::variant<std::string, int, float, double>;
using AnalyticsAttributes = std::map<std::string, AnalyticsValue>;

// Where analytics end up. The desktop game writes them to a local log a developer can read;
// tests record them.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(std::string_view eventId, const AnalyticsAttributes& attributes) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};
