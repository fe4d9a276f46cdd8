/*
 * Fetches the picture catalogue, decrypts and parses it, and answers the callbacks waiting for it.
 * Control runs from Fetch through onResponse and Parse to runCallbacks. `Data` doubles as the
 * loaded flag: while it is set, Fetch answers at once, and after a failure it is empty, so the
 * next Fetch sends a new request. `order_` keeps the sequence in which the server listed the
 * entries.
 */
#include "jigsaw/content/JigsawChapterListHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "jigsaw/content/JigsawResponseData.h"

namespace ZEPT {

JigsawChapterListHandler::JigsawChapterListHandler(JigsawContentContext& context)
    : context_(context) {}

JigsawChapterListHandler::~JigsawChapterListHandler() {
    context_.http.Cancel(Request);
}

void JigsawChapterListHandler::Fetch(Callback callback) {
    engine::Log::Info("Fetch JigsawChapterList");
    if (Data) {
        if (callback) callback();
        return;
    }
    LoadedCompleteAction.push_back(std::move(callback));
    // A request is already running, and its response will answer this callback too.
    if (Request != 0) return;
    std::string url = context_.urls.CreateUrl("listChapters", std::vector<UrlParameter>{});
    engine::Log::Info("Fetch Url " + url);
    if (!UrlLocator::IsAllowedContentUrl(url)) {
        // A refused URL is dressed up as a failed response, so it takes the same path as a network
        // error; the callbacks then run before Fetch returns.
        engine::HttpResponse refused;
        refused.networkError = true;
        refused.error =
            "refused URL " + url + ": content comes only over https (or http to loopback)";
        onResponse(refused);
        return;
    }
    Request = context_.http.Get(url, [this](const engine::HttpResponse& r) {
        auto keepAlive = weak_from_this().lock();  // the owner may drop us in a callback
        onResponse(r);
    });
}

void JigsawChapterListHandler::onResponse(const engine::HttpResponse& response) {
    // Cleared first, so that a callback can fetch again.
    Request = 0;
    bool ok = !response.networkError && (response.status == 200 || response.status == 304);
    if (ok && !response.body.empty()) {
        // The callbacks run whether or not the text parses; an empty `Data` is what marks the
        // failure.
        Parse(context_.decrypt.DecryptToString(response.body));
        runCallbacks();
        engine::Log::Info("FetchComplete chapter list");
        return;
    }
    Error = ok ? "web response is None"
               : (response.error.empty() ? "HTTP status " + std::to_string(response.status)
                                         : response.error);
    engine::Log::Error("down load chapter list data error: " + Error);
    Data.reset();
    order_.clear();
    runCallbacks();
    engine::Log::Info("FetchFailed chapter list error: " + Error);
}

bool JigsawChapterListHandler::Parse(const std::string& text) {
    engine::Log::Info("responcechapter list " + text);
    Data.reset();
    order_.clear();
    if (text.empty()) return false;
    auto response = engine::json::Read<JigsawResponseData>(text, engine::json::Match::IgnoreCase);
    if (!response) {
        engine::Log::Warning("chapter list does not read: " + response.Error());
        return false;
    }
    engine::Log::Info("chapter list status " + std::to_string(response->status) + " msg " +
                      response->msg);
    if (response->status != 0 || !response->data || !response->data->list) return false;
    // Set before the entries are read, so an empty list still counts as loaded.
    Data.emplace();
    for (const auto& entry : *response->data->list) {
        // A repeated number keeps its first place but takes the last content: entries 2, 1, 2 give
        // the order 2, 1, with the third entry's data under 2.
        if (!Data->count(entry.chapterIdInt)) order_.push_back(entry.chapterIdInt);
        (*Data)[entry.chapterIdInt] = entry;
    }
    return true;
}

std::vector<JigsawChapterData> JigsawChapterListHandler::OrderedEntries() const {
    std::vector<JigsawChapterData> out;
    if (!Data) return out;
    // Parse fills `order_` and `Data` together, so each lookup finds its entry.
    for (int id : order_) out.push_back(Data->at(id));
    return out;
}

void JigsawChapterListHandler::runCallbacks() {
    std::vector<Callback> waiting;
    // Swapped out, so that a callback added meanwhile waits for the next response.
    waiting.swap(LoadedCompleteAction);
    for (auto& cb : waiting)
        if (cb) cb();
}

}  // namespace ZEPT
