/*
 * Stands in for the analytics backend by appending each call to a list in call order.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "services/AnalyticsService.h"

// Keeps what reaches the analytics service, for tests to look at.
struct RecordingAnalytics : AnalyticsService {
    struct Event {
        std::string id;
        AnalyticsAttributes attributes;
    };
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> properties;

    void LogEvent(std::string_view eventId, const AnalyticsAttributes& attributes) override {
        // Copies the id, since the viewed text may be gone when the test looks.
        events.push_back({std::string(eventId), attributes});
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        // A name set twice gives two entries.
        properties.emplace_back(std::string(name), std::string(value));
    }
};
