#pragma once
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
// milliseconds, which no drawn frame can spare), the folders, the API URLs and the catalogue's
// descrambling.
struct JigsawContentContext {
    engine::HttpClient& http;
    engine::MainThreadDispatcher& dispatcher;
    FileUtils files;
    UrlLocator urls;
    DataDecrypt decrypt;
};

}  // namespace ZEPT
