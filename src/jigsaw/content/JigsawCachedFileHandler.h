#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "jigsaw/content/JigsawContentContext.h"

namespace ZEPT {

// The fetch sequence shared by the picture-package and preview handlers: answer from memory, else
// load the cache file, else copy the built-in file or download the web URL into the cache and
// load that. Files are read, written and loaded on the dispatcher's worker thread and the result
// arrives on the main thread. A new file goes to a temporary file that is moved into place only
// once it loads, and a cache file that does not load is deleted, so a bad transfer never sticks.
class JigsawCachedFileHandler {
  public:
    using Callback = std::function<void()>;

    virtual ~JigsawCachedFileHandler();
    JigsawCachedFileHandler(const JigsawCachedFileHandler&) = delete;
    JigsawCachedFileHandler& operator=(const JigsawCachedFileHandler&) = delete;

    // Runs `callback` once the file is loaded or has failed; at once when already loaded.
    void Fetch(Callback callback);

    // The file is loaded: requests are answered from memory.
    virtual bool IsLoaded() const = 0;
    bool IsFileLoading() const { return fileLoading_; }
    bool IsDownLoading() const { return downloadRequest_ != 0; }

    const int Index;
    const std::string AssetsName;  // the picture id
    std::vector<Callback> LoadedCompleteAction;
    std::string Error;
    const std::string WebUrl;
    const std::string CacheUrl;
    const std::string StreamUrl;
    const std::string CachePath;

  protected:
    // `fileName` names the cache and built-in files; `builtIn`: the built-in folder has it.
    JigsawCachedFileHandler(JigsawContentContext& context, int index, std::string id,
                            const std::string& fileName, std::string webUrl, bool builtIn);

    // What loading a file on the worker thread gave: the reason it does not load, or a step that
    // keeps the result (run on the main thread).
    struct Loaded {
        std::string error;
        std::function<void()> keep;
    };
    using LoadJob = std::function<Loaded(const std::string& path)>;
    // The load of this handler's file: it checks (and may decode) the file at the path on the
    // worker thread, so it touches nothing but its own copies, and `this` only in `keep`.
    virtual LoadJob MakeLoadJob() = 0;
    // Runs `work` on the worker thread and the step it returns on the main thread, unless the
    // handler is gone by then.
    void InBackground(std::function<std::function<void()>()> work);

    // The name in log lines.
    virtual const std::string& LogName() const = 0;
    virtual std::string NoSourceError() const = 0;
    virtual void DropResult() = 0;
    // Hooks for the preview's extra log lines.
    virtual void OnFetchStart() {}
    virtual void OnSaved() {}

    engine::HttpClient& Http() const { return context_.http; }
    engine::MainThreadDispatcher& Dispatcher() const { return context_.dispatcher; }
    const engine::ImageLimits& ImageLimits() const { return context_.imageLimits; }
    engine::HttpClient::RequestId DownloadRequest() const { return downloadRequest_; }

  private:
    // Where a load's file comes from: the cache file itself, or a new file (a copy of the
    // built-in file, or downloaded bytes) that goes into the cache once it loads.
    struct Source {
        bool fresh = false;
        std::string copyFrom;
        std::string bytes;
    };
    void fetch();
    void download(const std::string& url);
    void onDownloaded(const engine::HttpResponse& response);
    void loadFile(Source source);
    void onLoaded(Loaded loaded);
    void complete();
    void fail();
    void runCallbacks();

    JigsawContentContext& context_;
    const std::string streamPath_;  // the built-in file
    bool builtIn_;
    engine::HttpClient::RequestId downloadRequest_ = 0;
    bool fileLoading_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // results check it on arrival
};

}  // namespace ZEPT
