#pragma once
#include "engine/render/ImageHeader.h"
#include "jigsaw/content/DataDecrypt.h"
#include "jigsaw/content/FileUtils.h"
#include "jigsaw/content/UrlLocator.h"

namespace engine {
class HttpClient;
class MainThreadDispatcher;
}  // namespace engine

namespace ZEPT {

// What the download handlers reach the outside through: an HTTP client for downloads, the
// dispatcher whose worker thread reads, checks and decodes files (a picture takes tens of
// milliseconds, which no drawn frame can spare), the folders, the API URLs, the catalogue's
// descrambling, and the largest picture it may decode.
struct JigsawContentContext {
    engine::HttpClient& http;
    engine::MainThreadDispatcher& dispatcher;
    FileUtils files;
    UrlLocator urls;
    DataDecrypt decrypt;
    engine::ImageLimits imageLimits;
};

}  // namespace ZEPT
