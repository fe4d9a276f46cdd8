#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "jigsaw/content/JigsawChapterData.h"
#include "jigsaw/content/JigsawContentContext.h"

namespace ZEPT {

// One catalogue request ("listChapters"): downloads, descrambles and reads the response. A new
// handler is made for each refresh; it stays alive through its own callbacks.
class JigsawChapterListHandler : public std::enable_shared_from_this<JigsawChapterListHandler> {
  public:
    using Callback = std::function<void()>;

    explicit JigsawChapterListHandler(JigsawContentContext& context);
    ~JigsawChapterListHandler();
    JigsawChapterListHandler(const JigsawChapterListHandler&) = delete;
    JigsawChapterListHandler& operator=(const JigsawChapterListHandler&) = delete;

    void Fetch(Callback callback);

    // Reads a descrambled response: the entries by chapterIdInt, or none when the text is empty,
    // does not parse, has a non-zero status or lacks the list.
    bool Parse(const std::string& text);

    // chapterIdInt -> entry; none until a successful response.
    std::optional<std::map<int, JigsawChapterData>> Data;
    // The entries of Data in the order their chapterIdInt first appeared in the response.
    std::vector<JigsawChapterData> OrderedEntries() const;

    std::vector<Callback> LoadedCompleteAction;
    engine::HttpClient::RequestId Request = 0;
    std::string Error;

  private:
    void onResponse(const engine::HttpResponse& response);
    void runCallbacks();

    JigsawContentContext& context_;
    std::vector<int> order_;
};

}  // namespace ZEPT
