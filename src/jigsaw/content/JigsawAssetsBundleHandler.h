#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "jigsaw/content/JigsawCachedFileHandler.h"
#include "jigsaw/content/JigsawViewData.h"

namespace ZEPT {

// One picture's package: the cache file named by the id, the built-in copy, or the catalogue's
// download. Loading checks the package without decoding it (every entry's size and checksum and
// the kind of its images); after that only the checked cache file is remembered, and the
// full-size textures are decoded from it on the worker thread when a fetch asks for the picture,
// and kept until released. A prefetched picture thus costs no memory until it is shown (ten held
// as textures or even as package bytes would not fit the menu's budget).
class JigsawAssetsBundleHandler : public JigsawCachedFileHandler {
  public:
    using ViewCallback = std::function<void(std::shared_ptr<const JigsawViewData>)>;

    JigsawAssetsBundleHandler(JigsawContentContext& context, int index, std::string id,
                              std::string webUrl, bool builtIn);

    // Loads the package if needed and decodes the picture, then runs `callback` (may be null) on
    // the main thread with it, or with null when the load failed. A picture still kept (or still
    // held by someone) is answered within the call. The picture is kept in `ViewData` until
    // ReleaseView. If the cache file no longer decodes, the file goes and the fetch runs again,
    // once.
    void FetchView(ViewCallback callback);
    // Loads the package only (no textures are kept); `done` runs when the load has ended.
    void Prefetch(Callback done) { Fetch(std::move(done)); }
    // Lets go of the decoded picture; a later FetchView decodes the cache file again (or takes
    // back the same picture while someone else still holds it).
    void ReleaseView();

    bool IsLoaded() const override { return checked_; }
    // While the download runs its share received, else 1 when loaded and 0 otherwise.
    float GetRequestProgress() const;
    // The running web request, 0 when none.
    engine::HttpClient::RequestId Request() const { return DownloadRequest(); }

    // The decoded picture while kept; null while only its checked cache file is known.
    std::shared_ptr<const JigsawViewData> ViewData;

  private:
    const std::string& LogName() const override { return AssetsName; }
    std::string NoSourceError() const override;
    LoadJob MakeLoadJob() override;
    void DropResult() override;
    // Loads if needed, then decodes; with `mayRetry` a file that no longer decodes is fetched
    // once more.
    void startView(bool mayRetry);
    void decodeView(bool mayRetry);
    void onViewDecoded(std::shared_ptr<const JigsawViewData> view, const std::string& reason,
                       bool mayRetry);
    void answerView(std::shared_ptr<const JigsawViewData> view);
    void releaseUnheld(std::shared_ptr<const JigsawViewData> view);

    bool checked_ = false;  // the cache file passed its check this run
    std::weak_ptr<const JigsawViewData> released_;
    std::vector<ViewCallback> viewWaiting_;  // a decode runs while not empty
    bool keepView_ = false;                  // the decode in progress is kept in ViewData
};

}  // namespace ZEPT
