#pragma once
#include <memory>

#include "jigsaw/content/JigsawCachedFileHandler.h"
#include "jigsaw/content/JigsawViewData.h"

namespace ZEPT {

// One picture's package: the cache file named by the id, the built-in copy, or the catalogue's
// download; once loaded the picture stays in memory for the run.
class JigsawAssetsBundleHandler : public JigsawCachedFileHandler {
  public:
    JigsawAssetsBundleHandler(JigsawContentContext& context, int index, std::string id,
                              std::string webUrl, bool builtIn);

    // While the download runs its share received, else 1 when loaded and 0 otherwise.
    float GetRequestProgress() const;
    // The running web request, 0 when none.
    engine::HttpClient::RequestId Request() const { return DownloadRequest(); }

    std::shared_ptr<const JigsawViewData> ViewData;

  private:
    const std::string& LogName() const override { return AssetsName; }
    std::string NoSourceError() const override;
    bool IsLoaded() const override { return ViewData != nullptr; }
    bool Decode(const std::string& bytes, std::string& reason) override;
    void DropResult() override { ViewData.reset(); }
};

}  // namespace ZEPT
