/*
 * Runs GET transfers on one curl multi handle, driven entirely by Poll. Get files a Request under
 * a new id and hands its easy handle to curl; during Poll curl fills that Request through OnBody
 * and OnProgress, and Finish turns the end of the transfer into a response. Only after curl has
 * been served does Poll call the user's functions, which may therefore start or cancel requests. A
 * refused request takes the same road: it is stored as already finished and waits for the next
 * Poll.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The local static runs the set-up once per process, however many clients are made; a failure is
// logged for each of them.
void InitCurlOnce() {
    // curl's global set-up is not thread-safe and must happen before the first handle.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) Log::Error("HttpClient: curl could not be initialised");
}

// The lower-case scheme of a URL, or empty when the text has none.
std::string SchemeOf(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '-' || c == '.'))
            return {};
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme;
}

// One transfer and its result. curl keeps raw pointers to this object and to errorText, so it must
// stay at one address while `easy` is set; the map holds it by unique_ptr for that reason.
struct Request {
    using DoneFn = HttpClient::DoneFn;
    using ProgressFn = HttpClient::ProgressFn;
    DoneFn onDone;
    ProgressFn onProgress;
    CURL* easy = nullptr;
    bool isFile = false;
    int64_t maxBody = 0;
    bool overLimit = false;
    curl_off_t received = 0, total = 0;
    // The last value given to onProgress; Poll notifies only when Progress() differs from it.
    float reported = 0;
    bool finished = false;  // transfer over, response waits for the next delivery
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};

    // A failed request repeats the last reported value, so Poll sees no change and sends no
    // further progress before onDone. A success is 1 even if the size was never known.
    float Progress() const {
        if (finished) return response.Succeeded() ? 1.0f : reported;
        if (total <= 0) return 0;
        return std::min(1.0f, static_cast<float>(received) / static_cast<float>(total));
    }
};

}  // namespace

struct HttpClient::Impl {
    using Request = engine::Request;
    CURLM* multi = nullptr;
    // Ordered by id, so completions of one poll arrive in the order the requests were made.
    std::map<RequestId, std::unique_ptr<Request>> requests;
    RequestId nextId = 1;
    bool polling = false;

    Request* Find(RequestId id) const {
        auto it = requests.find(id);
        return it == requests.end() ? nullptr : it->second.get();
    }
    // The handle has to leave the multi handle before it is cleaned up. Clearing the pointer makes
    // a second call do nothing.
    void Drop(Request& r) {
        if (!r.easy) return;
        curl_multi_remove_handle(multi, r.easy);
        curl_easy_cleanup(r.easy);
        r.easy = nullptr;
    }
    void Finish(Request& r, CURLcode code);
};

namespace {

// The limit is checked before appending, so the body never grows past maxBody, even when the
// server announced no size or a wrong one. With a limit of 100 and 90 bytes held, a chunk of 11 is
// refused whole.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& r = *static_cast<Request*>(user);
    size_t n = size * count;
    if (static_cast<int64_t>(r.response.body.size() + n) > r.maxBody) {
        r.overLimit = true;
        return 0;  // makes curl end the transfer with a write error
    }
    r.response.body.append(data, n);
    return n;
}

// curl passes a total of 0 while the size is unknown, which Progress() reads as 0. Returning
// anything but 0 would normally abort the transfer.
int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto& r = *static_cast<Request*>(user);
    r.total = dlTotal;
    r.received = dlNow;
    return 0;
}

}  // namespace

void HttpClient::Impl::Finish(Request& r, CURLcode code) {
    long status = 0;
    // Read before Drop, which frees the handle.
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    Drop(r);
    r.finished = true;
    HttpResponse& out = r.response;
    if (code == CURLE_OK) {
        out.status = r.isFile ? 200 : status;
        // An answer such as 404 is still a completed transfer: the body is kept and networkError
        // stays false, but the error text is set.
        if (!out.Succeeded()) out.error = "HTTP status " + std::to_string(out.status);
        return;
    }
    out.status = status;
    out.networkError = true;
    // A part of a body is never handed out as if it were the whole.
    out.body.clear();
    if (r.overLimit || code == CURLE_FILESIZE_EXCEEDED)
        out.error =
            "response body larger than the limit of " + std::to_string(r.maxBody) + " bytes";
    else
        out.error = std::string(curl_easy_strerror(code)) +
                    (r.errorText[0] ? std::string(": ") + r.errorText : std::string());
}

// Connect time plus the time for the largest body at the lowest average rate. The defaults give 64
// MiB / 64 KiB per second = 1024 s, plus 15 s, so 1039000 ms. The sum is done in double because
// the product with 1000 could overflow an integer, and a rate below 1 counts as 1 to avoid
// dividing by zero.
long HttpSettings::TotalTimeoutMs() const {
    double ms = static_cast<double>(connectTimeoutMs) +
                static_cast<double>(maxBodyBytes) * 1000.0 /
                    static_cast<double>(std::max<int64_t>(minAverageBytesPerSecond, 1));
    return static_cast<long>(std::min(ms, static_cast<double>(std::numeric_limits<long>::max())));
}

HttpClient::HttpClient(HttpSettings settings)
    : settings_(settings), impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The easy handles are detached and freed first, while the multi handle they belong to still
    // exists.
    for (auto& [id, r] : impl_->requests) impl_->Drop(*r);
    impl_->requests.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpClient::RequestId HttpClient::Get(const std::string& url, DoneFn onDone,
                                      ProgressFn onProgress) {
    RequestId id = impl_->nextId++;
    auto owned = std::make_unique<Request>();
    Request& r = *owned;
    r.onDone = std::move(onDone);
    r.onProgress = std::move(onProgress);
    r.maxBody = settings_.maxBodyBytes;
    // Stored before any check, so that a refusal too has an entry for Poll to deliver. `r` stays
    // valid because the map owns the pointer, not the object itself.
    impl_->requests.emplace(id, std::move(owned));

    // Ends the request without a transfer. No callback runs here, so the caller has the id in hand
    // before onDone is called.
    auto refuse = [&](std::string why) {
        Log::Warning("HttpClient: " + why);
        r.finished = true;
        r.response.networkError = true;
        r.response.error = std::move(why);
        return id;
    };
    std::string scheme = SchemeOf(url);
    if (scheme.empty()) return refuse("not a URL: '" + url + "'");
    if (scheme != "http" && scheme != "https" && scheme != "file")
        return refuse("unsupported URL scheme '" + scheme +
                      "': only http, https and file URLs are allowed");
    r.isFile = scheme == "file";

    r.easy = curl_easy_init();
    if (!r.easy || !impl_->multi) return refuse("cannot start a request for " + url);
    CURL* e = r.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Lets Poll get from a finished easy handle back to its Request.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
    // Keeps curl's timeouts from using signals, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects stay on the web: a server must not be able to send us to a local file.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, settings_.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, settings_.lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.TotalTimeoutMs());
    // Ends a transfer early when the announced size is already too large; OnBody catches the rest.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBody));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    // curl leaves progress reports off by default, and OnProgress would not be called without
    // this.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &r);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorText);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caCertificateFile.empty()) {
        // The named bundle alone: the system's folder of authorities must not be trusted as well.
        curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caCertificateFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    // The handle never joined the multi handle, so it is freed directly, and the null pointer
    // keeps Drop from touching it later.
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        r.easy = nullptr;
        return refuse("cannot start a request for " + url);
    }
    return id;
}

// May be called from a callback during Poll, which looks up each id again before using it.
void HttpClient::Cancel(RequestId id) {
    auto it = impl_->requests.find(id);
    if (it == impl_->requests.end()) return;
    impl_->Drop(*it->second);
    impl_->requests.erase(it);
}

bool HttpClient::IsRunning(RequestId id) const {
    return impl_->Find(id) != nullptr;
}

float HttpClient::Progress(RequestId id) const {
    const Request* r = impl_->Find(id);
    return r ? r->Progress() : 0.0f;
}

int HttpClient::RunningCount() const {
    return static_cast<int>(impl_->requests.size());
}

void HttpClient::Poll() {
    if (impl_->polling) {
        Log::Warning("HttpClient: Poll called from one of its own callbacks; ignored");
        return;
    }
    if (impl_->requests.empty()) return;
    impl_->polling = true;

    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Request* r = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
        // Finish frees the handle this message came from, so the message must not be read after
        // the call.
        if (r) impl_->Finish(*r, msg->data.result);
    }

    // Callbacks may start or cancel requests, this one included: look each up again, and call
    // copies of the functions so a cancel cannot destroy the one that is running.
    std::vector<RequestId> ids;
    // The ids are fixed before the first callback, so a request started by a callback is delivered
    // by a later Poll at the earliest.
    for (const auto& [id, r] : impl_->requests) ids.push_back(id);
    for (RequestId id : ids) {
        Request* r = impl_->Find(id);
        if (!r) continue;
        float progress = r->Progress();
        if (progress != r->reported) {
            // Stored before the call, since the callback may cancel this request and destroy it.
            r->reported = progress;
            if (ProgressFn notify = r->onProgress) notify(progress);
            r = impl_->Find(id);
        }
        if (!r || !r->finished) continue;
        // Taking the entry out first means that inside onDone the id no longer counts as running
        // and cancelling it does nothing, while `node` keeps the response alive until the call
        // returns.
        auto node = impl_->requests.extract(id);
        if (node.mapped()->onDone) node.mapped()->onDone(node.mapped()->response);
    }
    impl_->polling = false;
}

}  // namespace engine
