/*
 * Brings one file into the cache and loads it, passing control between the main thread and the
 * worker. Fetch queues the callback and starts a run if none is under way; fetch picks the source,
 * and a download first passes through onDownloaded. loadFile then does the file work on the
 * worker, and onLoaded takes the outcome back on the main thread. A run ends in complete or fail,
 * and both answer the queued callbacks, so callers must check IsLoaded to learn which it was.
 */
#include "jigsaw/content/JigsawCachedFileHandler.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/device/MainThreadDispatcher.h"

namespace ZEPT {
namespace {

namespace fs = std::filesystem;

bool Succeeded(const engine::HttpResponse& r) {
    // A 304 passes here, but onDownloaded still fails it when it carries no body.
    return !r.networkError && (r.status == 200 || r.status == 304);
}

std::string FailureText(const engine::HttpResponse& r) {
    if (!r.error.empty()) return r.error;
    return "HTTP status " + std::to_string(r.status);
}

// Writes `bytes`, or a copy of the file `from`, to `to`; an empty text when it worked. No flush
// to disk: a file cut short by a crash fails its check at the next start and is fetched again.
std::string PutFile(const std::string& from, const std::string& bytes, const std::string& to) {
    std::error_code ec;
    if (!from.empty()) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        return ec ? "cannot copy " + from + ": " + ec.message() : std::string();
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the stream state tested next.
    out.close();
    return out ? std::string() : "cannot write " + to;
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
      streamPath_(context.files.StreamPath(fileName)),
      builtIn_(builtIn) {}

JigsawCachedFileHandler::~JigsawCachedFileHandler() {
    // The request's callback holds a bare `this`, so it must not outlive the handler. Worker
    // results need no cancelling, since they check `alive_`.
    context_.http.Cancel(downloadRequest_);
}

void JigsawCachedFileHandler::Fetch(Callback callback) {
    engine::Log::Info("Fetch " + LogName());
    if (IsLoaded()) {
        if (callback) callback();
        return;
    }
    // Queued before the run starts, because fetch can fail within this call, for instance without
    // a source, and then answers the queue at once.
    LoadedCompleteAction.push_back(std::move(callback));
    if (!IsFileLoading() && !IsDownLoading()) fetch();
}

void JigsawCachedFileHandler::fetch() {
    OnFetchStart();
    // A cache file wins over the built-in copy, and that over the web. The empty source means the
    // cache file is loaded in place, with nothing written.
    if (FileUtils::HasCacheByPath(CachePath)) {
        loadFile({});
    } else if (builtIn_) {
        engine::Log::Info("Fetch Url " + StreamUrl);
        loadFile({true, streamPath_, {}});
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
    // Cleared before anything can run callbacks; otherwise a callback that fetches again would be
    // queued behind a download that has already ended.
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
    OnSaved();
    loadFile({true, {}, response.body});
}

void JigsawCachedFileHandler::InBackground(std::function<std::function<void()>()> work) {
    // Only the returned step depends on the handler being alive: `work` itself runs even when the
    // handler is gone, so it must not use members.
    std::weak_ptr<bool> alive = alive_;
    context_.dispatcher.RunInBackground([alive, work = std::move(work)] {
        std::function<void()> step = work();
        return [alive, step = std::move(step)] {
            if (alive.lock() && step) step();
        };
    });
}

void JigsawCachedFileHandler::loadFile(Source source) {
    engine::Log::Info("Fetch file at " + CacheUrl);
    fileLoading_ = true;
    InBackground([this, load = MakeLoadJob(), source = std::move(source), cache = CachePath,
                  temporary = FileUtils::DownloadPath(CachePath)]() -> std::function<void()> {
        // The worker's side: only the copies taken above, never the handler.
        const std::string& path = source.fresh ? temporary : cache;
        Loaded loaded;
        if (source.fresh) loaded.error = PutFile(source.copyFrom, source.bytes, temporary);
        // A new file is loaded from its temporary path and renamed only afterwards, so a failed
        // load leaves the cache path untouched.
        if (loaded.error.empty()) loaded = load(path);
        std::error_code ec;
        if (loaded.error.empty() && source.fresh) {
            fs::rename(temporary, cache, ec);
            if (ec) loaded = {"cannot keep " + cache + ": " + ec.message(), {}};
        }
        // `path` is the file that was tried: the temporary one for a new file, the cache file
        // otherwise. The result in `ec` is ignored, as the load has already failed.
        if (!loaded.error.empty()) fs::remove(path, ec);
        return [this, loaded = std::move(loaded)]() mutable { onLoaded(std::move(loaded)); };
    });
}

void JigsawCachedFileHandler::onLoaded(Loaded loaded) {
    // Reset before the callbacks run, so that one of them can start a new run.
    fileLoading_ = false;
    if (!loaded.error.empty()) {
        // The file that did not load is gone, so that the next request fetches it again.
        engine::Log::Warning(LogName() + " does not load: " + loaded.error);
        Error = "local file is None at " + CacheUrl;
        fail();
        engine::Log::Error("down load " + LogName() + " data error: " + Error);
        return;
    }
    engine::Log::Info("down load " + LogName() + " data done. ");
    // Must come before complete, so that the callbacks already find the handler loaded.
    if (loaded.keep) loaded.keep();
    complete();
}

void JigsawCachedFileHandler::complete() {
    // The log line after the callbacks still reads the handler, so a callback must not destroy it.
    runCallbacks();
    engine::Log::Info("FetchComplete " + LogName());
}

void JigsawCachedFileHandler::fail() {
    // Dropped first, so that the callbacks see IsLoaded as false.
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
