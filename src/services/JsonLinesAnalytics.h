#pragma once
#include <fstream>
#include <string>

#include "services/AnalyticsService.h"

// The desktop analytics back end: one JSON object per line appended to a file in the data
// folder, {"event":name,"attributes":{...}} or {"user_property":name,"value":text}, so a
// developer can follow what the game reports with any text tool.
class JsonLinesAnalytics : public AnalyticsService {
  public:
    explicit JsonLinesAnalytics(std::string path);

    void LogEvent(std::string_view eventId, const AnalyticsAttributes& attributes) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    const std::string& Path() const { return path_; }

  private:
    void writeLine(const std::string& line);

    std::string path_;
    std::ofstream out_;
    bool warned_ = false;
};
