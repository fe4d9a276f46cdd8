#pragma once
#include <functional>
#include <memory>
#include <string>

#include "jigsaw/content/JigsawCachedFileHandler.h"
#include "jigsaw/content/JigsawViewData.h"

namespace ZEPT {

// One picture's package: the cache file named by the id, the built-in copy, or the catalogue's
// download. Loading checks the whole package by decoding it once; after that only the checked
// cache file is remembered, and the full-size textures are decoded from it when a fetch asks for
// the picture and kept until released. A prefetched picture thus costs no memory until it is
// shown (ten held as textures or even as package bytes would not fit the menu's budget).
class JigsawAssetsBundleHandler : public JigsawCachedFileHandler {
  public:
    using ViewCallback = std::function<void(std::shared_ptr<const JigsawViewData>)>;

    JigsawAssetsBundleHandler(JigsawContentContext& context, int index, std::string id,
                              std::string webUrl, bool builtIn);

    // Loads the package if needed, then runs `callback` (may be null) with the decoded picture,
    // or null when the load failed. The picture is kept in `ViewData` until ReleaseView. A
    // loaded picture is decoded within the call; if its cache file no longer loads, the file
    // goes and the whole fetch runs again.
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
    bool Decode(const std::string& bytes, std::string& reason) override;
    void DropResult() override;
    std::shared_ptr<const JigsawViewData> view();

    bool checked_ = false;  // the cache file decoded fully this run
    std::weak_ptr<const JigsawViewData> released_;
    bool keepView_ = false;  // a waiting fetch wants the picture the load decodes
};

}  // namespace ZEPT
