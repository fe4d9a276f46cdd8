#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "jigsaw/content/JigsawContentContext.h"

namespace ZEPT {

// The fetch sequence shared by the picture-package and preview handlers: answer from memory, else
// load the cache file, else copy the built-in file or download the web URL into the cache and
// load that. A download goes to a temporary file that is moved into place only once it loads,
// and a cache file that does not load is deleted, so a bad transfer never sticks.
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
    bool IsFileLoading() const { return fileRequest_ != 0 || decoding_; }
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

    // The name in log lines.
    virtual const std::string& LogName() const = 0;
    virtual std::string NoSourceError() const = 0;
    // Decodes the file's bytes into the result; false (with the reason) when they do not load.
    virtual bool Decode(const std::string& bytes, std::string& reason) = 0;
    virtual void DropResult() = 0;
    // Hooks for the preview's extra log lines.
    virtual void OnFetchStart() {}
    virtual void OnSaved() {}

    engine::HttpClient& Http() const { return context_.http; }
    const engine::ImageLimits& ImageLimits() const { return context_.imageLimits; }
    engine::HttpClient::RequestId DownloadRequest() const { return downloadRequest_; }

  private:
    void fetch();
    void download(const std::string& url);
    void onDownloaded(const engine::HttpResponse& response);
    // Loads `path` (the cache file, or a fresh download's temporary file) reporting `CacheUrl`.
    void loadFile(const std::string& path);
    void onFileLoaded(const std::string& path, const engine::HttpResponse& response);
    void decode(const std::string& path, const std::string& bytes);
    void complete();
    void fail();
    void runCallbacks();
    std::string temporaryPath() const { return CachePath + ".download"; }

    JigsawContentContext& context_;
    bool builtIn_;
    engine::HttpClient::RequestId downloadRequest_ = 0;
    engine::HttpClient::RequestId fileRequest_ = 0;
    bool decoding_ = false;  // waiting in the decode queue
};

}  // namespace ZEPT
