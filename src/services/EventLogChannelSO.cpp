/*
 * Checks the values raised on a channel against its declared parameters and passes them on to the
 * statistics controller, and fills channels from a JSON file. RaiseLog depends on the variant's
 * index matching EventParamType, which the assertions below hold in place. An event goes out only
 * after all its values have passed; the watcher, if the world has one, hears it after the
 * controller.
 */
#include "services/EventLogChannelSO.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "services/StatisticsController.h"

namespace {

// Indexed both by EventParamType and by the variant's index, so its order must follow the two of
// them.
const char* const kTypeNames[] = {"String", "Int", "Float", "Double"};
constexpr const char* kParamLine = "**********   Event Params   **********";

// The variant's alternatives are in EventParamType order.
static_assert(std::is_same_v<std::variant_alternative_t<0, AnalyticsValue>, std::string>);
static_assert(std::is_same_v<std::variant_alternative_t<1, AnalyticsValue>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<2, AnalyticsValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<3, AnalyticsValue>, double>);

}  // namespace

EventParamType EventParams::Type() const {
    return type >= 0 && type <= 3 ? static_cast<EventParamType>(type) : EventParamType::String;
}

std::string AnalyticsTypeName(const AnalyticsValue& value) {
    return kTypeNames[value.index()];
}

std::string AnalyticsText(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // Default stream formatting keeps six significant digits, so the double 3.14159265 reads
    // "3.14159".
    std::ostringstream out;
    std::visit([&out](const auto& v) { out << v; }, value);
    return out.str();
}

void EventLogChannelSO::RaiseLog(engine::World& world, const std::vector<AnalyticsValue>& values) {
    StatisticsController* statistics = StatisticsController::Instance(world);
    if (!statistics) {
        engine::Log::Error("StatisticsController Do Not Found");
        return;
    }
    auto* watcher = world.Find<RaisedEventLog>();
    // A channel that was given no name of its own is reported to the watcher under its event name.
    const std::string& channelName = ChannelName.empty() ? EventName : ChannelName;
    // An event without parameters ignores any values passed and leaves Attrs as it was.
    if (eventParams.empty()) {
        statistics->LogEvent(EventName, {});
        if (watcher) watcher->Raised(channelName, {});
        return;
    }
    if (values.size() != eventParams.size()) {
        engine::Log::Error("Raise Log " + EventName + " Do Not Got Right Params!!!");
        return;
    }
    engine::Log::Info("UpLoading Event " + EventName);
    engine::Log::Info(kParamLine);
    // Created once and then reused: each raise overwrites the same keys. Two parameters with one
    // key would share an entry holding the later value, while the watcher still gets both.
    if (!attrs) attrs.emplace();
    for (size_t i = 0; i < eventParams.size(); ++i) {
        const EventParams& param = eventParams[i];
        const AnalyticsValue& value = values[i];
        // Kinds must match exactly, with no conversion: an int (index 1) given for a Float
        // parameter (index 2) drops the event.
        if (value.index() != static_cast<size_t>(param.Type())) {
            engine::Log::Error("Raise Log " + param.key + " Need Type " +
                               kTypeNames[static_cast<int>(param.Type())] + " But Got Type " +
                               AnalyticsTypeName(value));
            return;
        }
        (*attrs)[param.key] = value;
        engine::Log::Info(param.key + ": " + AnalyticsText(value));
    }
    engine::Log::Info(kParamLine);
    statistics->LogEvent(EventName, *attrs);
    if (watcher) watcher->Raised(channelName, values);
}

namespace {

// The part of an entry read from the file; the channel's own name is the key the entry is found
// under.
struct ChannelConfig {
    std::string EventName;
    std::vector<EventParams> eventParams;
    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field("EventName", &ChannelConfig::EventName),
                          engine::json::Field("eventParams", &ChannelConfig::eventParams)};
    }
};

}  // namespace

bool LoadEventLogChannel(const std::filesystem::path& file, std::string_view name,
                         EventLogChannelSO& channel) {
    auto fail = [&](const std::string& why) {
        engine::Log::Error("Analytics channel " + std::string(name) + " not loaded: " + why);
        return false;
    };
    auto text = engine::files::ReadAll(file.string());
    if (!text) return fail("cannot read " + file.string());
    auto parsed = engine::json::Parse(*text);
    if (!parsed) return fail(parsed.Error());
    const engine::json::Json* entry = engine::json::Find(*parsed, name);
    if (!entry) return fail("no such entry in " + file.string());
    auto config = engine::json::ConfigFromJson<ChannelConfig>(
        *entry, file.string() + " " + std::string(name));
    // The channel is written only after each failing check has passed, so a failed load leaves it
    // unchanged. Attributes from an earlier raise stay even after a successful load.
    channel.ChannelName = std::string(name);
    channel.EventName = config.EventName;
    channel.eventParams = config.eventParams;
    return true;
}
