#include "jigsaw/content/JigsawCachedFileHandler.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace ZEPT {
namespace {

bool Succeeded(const engine::HttpResponse& r) {
    return !r.networkError && (r.status == 200 || r.status == 304);
}

std::string FailureText(const engine::HttpResponse& r) {
    if (!r.error.empty()) return r.error;
    return "HTTP status " + std::to_string(r.status);
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

JigsawCachedFileHandler::JigsawCachedFileHandler(JigsawContentContext& context, int index,
                                                 std::string id, const std::string& fileName,
                                                 std::string webUrl, bool builtIn)
    : Index(index),
      AssetsName(std::move(id)),
      WebUrl(std::move(webUrl)),
      CacheUrl(context.files.CachePathUrl(fileName)),
      StreamUrl(context.files.StreamPathUrl(fileName)),
      CachePath(context.files.CachePath(fileName)),
      context_(context),
      builtIn_(builtIn) {}

JigsawCachedFileHandler::~JigsawCachedFileHandler() {
    context_.http.Cancel(downloadRequest_);
    context_.http.Cancel(fileRequest_);
    context_.decodes.Remove(this);
}

void JigsawCachedFileHandler::Fetch(Callback callback) {
    engine::Log::Info("Fetch " + LogName());
    if (IsLoaded()) {
        if (callback) callback();
        return;
    }
    LoadedCompleteAction.push_back(std::move(callback));
    if (!IsFileLoading() && !IsDownLoading()) fetch();
}

void JigsawCachedFileHandler::fetch() {
    OnFetchStart();
    if (FileUtils::HasCacheByPath(CachePath)) {
        loadFile(CachePath);
    } else if (builtIn_) {
        download(StreamUrl);
    } else if (WebUrl.empty()) {
        Error = NoSourceError();
        engine::Log::Error(Error);
        fail();
    } else if (!UrlLocator::IsAllowedContentUrl(WebUrl)) {
        Error = "refused URL " + WebUrl + ": content comes only over https (or http to loopback)";
        engine::Log::Error("down load " + LogName() + " data error: " + Error);
        fail();
    } else {
        download(WebUrl);
    }
}

void JigsawCachedFileHandler::download(const std::string& url) {
    engine::Log::Info("Fetch Url " + url);
    downloadRequest_ =
        context_.http.Get(url, [this](const engine::HttpResponse& r) { onDownloaded(r); });
}

void JigsawCachedFileHandler::onDownloaded(const engine::HttpResponse& response) {
    downloadRequest_ = 0;
    if (!Succeeded(response)) {
        Error = FailureText(response);
        engine::Log::Error("down load " + LogName() + " data error: " + Error);
        fail();
        return;
    }
    engine::Log::Info("down load " + LogName() + " data done. ");
    if (response.body.empty()) {
        Error = "web response is None";
        fail();
        return;
    }
    std::string temporary = temporaryPath();
    OnSaved();
    if (!FileUtils::Write(temporary, response.body)) {
        Error = "cannot write " + temporary;
        engine::Log::Error("down load " + LogName() + " data error: " + Error);
        fail();
        return;
    }
    loadFile(temporary);
}

void JigsawCachedFileHandler::loadFile(const std::string& path) {
    engine::Log::Info("Fetch file at " + CacheUrl);
    fileRequest_ = context_.http.Get(
        "file://" + path, [this, path](const engine::HttpResponse& r) { onFileLoaded(path, r); });
}

void JigsawCachedFileHandler::onFileLoaded(const std::string& path,
                                           const engine::HttpResponse& response) {
    fileRequest_ = 0;
    if (!Succeeded(response)) {
        Error = FailureText(response);
        engine::Log::Error("down load " + LogName() + " data error: " + Error);
        RemoveFile(path);
        fail();
        return;
    }
    engine::Log::Info("down load " + LogName() + " data done. ");
    decoding_ = true;
    context_.decodes.Push(this, [this, path, bytes = response.body] { decode(path, bytes); });
}

void JigsawCachedFileHandler::decode(const std::string& path, const std::string& bytes) {
    decoding_ = false;
    std::string reason;
    if (!Decode(bytes, reason)) {
        // A file that does not load goes, so that the next request fetches it again.
        engine::Log::Warning(LogName() + " does not load: " + reason);
        RemoveFile(path);
        Error = "local file is None at " + CacheUrl;
        fail();
        engine::Log::Error("down load " + LogName() + " data error: " + Error);
        return;
    }
    if (path != CachePath) {
        std::error_code ec;
        std::filesystem::rename(path, CachePath, ec);
        if (ec) engine::Log::Warning("cannot keep " + CachePath + ": " + ec.message());
    }
    complete();
}

void JigsawCachedFileHandler::complete() {
    runCallbacks();
    engine::Log::Info("FetchComplete " + LogName());
}

void JigsawCachedFileHandler::fail() {
    DropResult();
    runCallbacks();
    engine::Log::Info("FetchFailed " + LogName() + " error: " + Error);
}

void JigsawCachedFileHandler::runCallbacks() {
    // A callback may fetch again; it then waits for a new run.
    std::vector<Callback> waiting;
    waiting.swap(LoadedCompleteAction);
    for (auto& cb : waiting)
        if (cb) cb();
}

}  // namespace ZEPT
