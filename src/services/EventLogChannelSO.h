#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "services/AnalyticsService.h"

enum class EventParamType { String = 0, Int = 1, Float = 2, Double = 3 };

// One declared parameter of an analytics event.
struct EventParams {
    std::string key;
    int type = 0;  // an EventParamType; anything else counts as String

    EventParamType Type() const;
    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field("key", &EventParams::key),
                          engine::json::Field("type", &EventParams::type)};
    }
};

// A configuration asset naming one analytics event and its parameters. Game code raises it with
// the values in declaration order; checked values go to the world's statistics controller.
class EventLogChannelSO : public engine::Object {
  public:
    // The name the scene knows the channel by (its owner's field, e.g. "gameContinueLogSO").
    std::string ChannelName;
    std::string EventName;
    std::vector<EventParams> eventParams;

    // Values of the wrong number or type drop the event with an error; values set before a
    // faulty one stay in the reused attribute map.
    void RaiseLog(engine::World& world, const std::vector<AnalyticsValue>& values);
    // The attributes of the last raise (none before the first one with parameters).
    const std::optional<AnalyticsAttributes>& Attrs() const { return attrs; }

  private:
    std::optional<AnalyticsAttributes> attrs;
};

// Hears every event a channel of this world hands to the statistics controller, by channel name
// and values in raise order. Tools that watch a world (the simulator) create it; a world nobody
// watches has none and pays nothing.
class RaisedEventLog : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Late;
    using Handler =
        std::function<void(std::string_view channel, const std::vector<AnalyticsValue>& values)>;

    void Listen(Handler handler) { handler_ = std::move(handler); }
    void Raised(std::string_view channel, const std::vector<AnalyticsValue>& values) {
        if (handler_) handler_(channel, values);
    }
    void Tick(engine::World&, float) override {}

  private:
    Handler handler_;
};

// The name of a value's kind as channels declare them: "String", "Int", "Float", "Double".
std::string AnalyticsTypeName(const AnalyticsValue& value);
// A value as text: numbers in decimal, texts as they are.
std::string AnalyticsText(const AnalyticsValue& value);

// Fills `channel` with the event named `name` in the channels file (an object of channel names,
// each with EventName and eventParams); the channel keeps `name` as its ChannelName. False, logged,
// when the file or the entry is missing; a field of the wrong kind keeps its default (logged).
bool LoadEventLogChannel(const std::filesystem::path& file, std::string_view name,
                         EventLogChannelSO& channel);
