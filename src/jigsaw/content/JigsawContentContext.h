#pragma once
#include "jigsaw/content/DataDecrypt.h"
#include "jigsaw/content/FileUtils.h"
#include "jigsaw/content/UrlLocator.h"

namespace engine {
class HttpClient;
}  // namespace engine

namespace ZEPT {

// What the download handlers reach the outside through: an HTTP client (also for file://
// reads, so cache loads are asynchronous like downloads), the folders, the API URLs and the
// catalogue's descrambling.
struct JigsawContentContext {
    engine::HttpClient& http;
    FileUtils files;
    UrlLocator urls;
    DataDecrypt decrypt;
};

}  // namespace ZEPT
