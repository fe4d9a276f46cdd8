// The nginx site of docs/content.md for real: nginx serves a folder published by
// `pipsaw-content publish` over TLS on a loopback port, with a certificate authority made here
// and named by the settings, and the download cache fetches the catalogue, a preview and a
// package through it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Settings.h"
#include "engine/render/ImageIO.h"
#include "engine/store/Files.h"
#include "jigsaw/CacheAnswers.h"
#include "jigsaw/content/JigsawDownloadCache.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace ZEPT;
using testing_support::ReadFile;
using testing_support::SourceDir;
using testing_support::TempDir;

// nginx is a system program: it is not on every user's PATH.
fs::path FindNginx() {
    std::vector<std::string> dirs;
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');) dirs.push_back(dir);
    for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/sbin"}) dirs.emplace_back(dir);
    for (const auto& dir : dirs) {
        fs::path candidate = fs::path(dir) / "nginx";
        if (!dir.empty() && fs::is_regular_file(candidate) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// A certificate authority made for the test, and the server certificates it signs.
class TestAuthority {
  public:
    explicit TestAuthority(const std::string& name)
        : key_(NewKey()),
          cert_(Sign(name, key_.get(), nullptr, nullptr,
                     {{NID_basic_constraints, "critical,CA:TRUE"},
                      {NID_key_usage, "critical,keyCertSign,cRLSign"},
                      {NID_subject_key_identifier, "hash"}})) {}

    void WriteCertificate(const fs::path& path) const { Write(path, cert_.get(), nullptr); }

    // A key and certificate for a server reached under `altNames` ("IP:127.0.0.1,DNS:localhost").
    void Issue(const std::string& altNames, const fs::path& certPath,
               const fs::path& keyPath) const {
        Key key = NewKey();
        Cert cert = Sign("pipsaw test server", key.get(), cert_.get(), key_.get(),
                         {{NID_basic_constraints, "critical,CA:FALSE"},
                          {NID_key_usage, "critical,digitalSignature"},
                          {NID_ext_key_usage, "serverAuth"},
                          {NID_subject_alt_name, altNames},
                          {NID_authority_key_identifier, "keyid"}});
        Write(certPath, cert.get(), nullptr);
        Write(keyPath, nullptr, key.get());
    }

  private:
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

    static Key NewKey() { return Key(EVP_EC_gen("P-256"), &EVP_PKEY_free); }

    // A certificate for `key`, signed by the issuer (self-signed without one).
    static Cert Sign(const std::string& name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                     const std::vector<std::pair<int, std::string>>& extensions) {
        Cert cert(X509_new(), &X509_free);
        X509* c = cert.get();
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), static_cast<long>(std::random_device{}() >> 1));
        X509_gmtime_adj(X509_getm_notBefore(c), -3600);
        X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
        X509_set_pubkey(c, key);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
        X509_set_issuer_name(c, X509_get_subject_name(issuer ? issuer : c));
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, issuer ? issuer : c, c, nullptr, nullptr, 0);
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
            EXPECT_TRUE(ext) << value;
            if (!ext) continue;
            X509_add_ext(c, ext, -1);
            X509_EXTENSION_free(ext);
        }
        EXPECT_GT(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()), 0);
        return cert;
    }

    static void Write(const fs::path& path, X509* cert, EVP_PKEY* key) {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f) << path;
        bool ok = cert ? PEM_write_X509(f, cert)
                       : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(std::fclose(f), 0);
        EXPECT_TRUE(ok) << path;
    }

    Key key_;
    Cert cert_;
};

// A loopback port kept for the whole test: a bound socket that never listens, sharing the port
// (SO_REUSEPORT) with the nginx that listens on it, so that no other program takes the port
// while nginx is stopped.
class ReservedPort {
  public:
    ReservedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~ReservedPort() { close(fd_); }
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;
    int Port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
};

bool Listening(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// The nginx site of docs/content.md with its port, certificate files and root replaced, and
// `extra` directives after the root; a directive that is not there exactly once fails the test.
std::string SiteFromDoc(int port, const fs::path& cert, const fs::path& key, const fs::path& root,
                        const std::string& extra) {
    std::string doc = ReadFile(SourceDir() / "docs" / "content.md");
    size_t start = doc.find("```nginx\n");
    size_t end = start == std::string::npos ? start : doc.find("\n```", start);
    if (end == std::string::npos) {
        ADD_FAILURE() << "docs/content.md has no nginx block";
        return {};
    }
    std::stringstream in(doc.substr(start + 9, end - start - 9));
    std::string site;
    std::vector<std::string> replaced;
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find_first_not_of(' ');
        std::string directive = line.substr(at == std::string::npos ? line.size() : at);
        directive = directive.substr(0, directive.find(' '));
        std::string indent = line.substr(0, at == std::string::npos ? 0 : at);
        auto argument = [&](const std::string& value) {
            replaced.push_back(directive);
            line = indent + directive + " " + value + ";";
        };
        if (directive == "listen") {
            // The address alone changes, to the test's port (shared with the socket that keeps
            // it); the options (ssl, http2) stay as the site has them.
            std::stringstream words(line.substr(line.find(directive) + directive.size()));
            std::string address, options;
            words >> address;
            for (std::string word; words >> word;) options += " " + word;
            options = options.substr(0, options.rfind(';'));
            argument("127.0.0.1:" + std::to_string(port) + options + " reuseport");
        } else if (directive == "ssl_certificate") {
            argument(cert.string());
        } else if (directive == "ssl_certificate_key") {
            argument(key.string());
        } else if (directive == "root") {
            argument(root.string());
            if (!extra.empty()) line += "\n" + indent + extra;
        }
        site += line + "\n";
    }
    EXPECT_EQ(replaced, (std::vector<std::string>{"listen", "ssl_certificate",
                                                  "ssl_certificate_key", "root"}))
        << "the site in docs/content.md changed its form";
    return site;
}

// nginx in the foreground as a single process with its own prefix, log and temporary files, so
// that stopping it is one signal, and a test program that dies takes it along.
class NginxServer {
  public:
    NginxServer(fs::path binary, fs::path dir) : binary_(std::move(binary)), dir_(std::move(dir)) {
        fs::create_directories(dir_ / "temp");
    }
    ~NginxServer() { Stop(); }
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Starts nginx with the site and waits until it listens on `port`.
    ::testing::AssertionResult Start(const std::string& site, int port) {
        Stop();
        std::string d = dir_.string();
        std::string conf = "daemon off;\nmaster_process off;\npid " + d + "/nginx.pid;\n" +
                           "error_log " + d + "/error.log info;\n" +
                           "events { worker_connections 64; }\nhttp {\n" + "access_log " + d +
                           "/access.log;\n" + "types { image/jpeg jpg; }\n";
        for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            conf += std::string(temp) + "_temp_path " + d + "/temp/" + temp + ";\n";
        conf += site + "}\n";
        if (!engine::files::WriteAtomic(d + "/nginx.conf", conf))
            return ::testing::AssertionFailure() << "cannot write the configuration";

        std::vector<std::string> args{binary_.string(), "-p", d + "/",          "-e",
                                      d + "/error.log", "-c", d + "/nginx.conf"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string output = d + "/output.log";
        pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) return ::testing::AssertionFailure() << "cannot start nginx";
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(1);
            int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return ::testing::AssertionFailure() << "nginx ended at start:\n" << Logs();
            }
            if (Listening(port)) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ::testing::AssertionFailure() << "nginx does not listen:\n" << Logs();
    }

    // Fast shutdown, as `nginx -s stop` asks for: open connections are closed at once.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (testing_support::WaitExit(pid_, 10) == -1) testing_support::Stop(pid_);
        pid_ = -1;
    }

    // Access log lines holding `text` ("\"GET /jigsaw_011 HTTP/2.0\" 200 ").
    int Requests(const std::string& text) const {
        std::stringstream log(ReadFile(dir_ / "access.log"));
        int n = 0;
        for (std::string line; std::getline(log, line);) n += line.find(text) != std::string::npos;
        return n;
    }
    std::string Logs() const {
        return ReadFile(dir_ / "output.log") + ReadFile(dir_ / "error.log");
    }

  private:
    fs::path binary_;
    fs::path dir_;
    pid_t pid_ = -1;
};

void WritePicture(const fs::path& path) {
    engine::Bitmap bmp;
    bmp.width = 1040;
    bmp.height = 1387;
    bmp.rgba.resize(static_cast<size_t>(bmp.width) * bmp.height * 4);
    for (size_t i = 0; i < bmp.rgba.size(); ++i)
        bmp.rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i / 4 % 1040 / 5 + i % 4 * 40);
    ASSERT_TRUE(engine::SavePng(bmp, path.string()));
}

// Eleven published pictures behind nginx: jigsaw_011 is the first one the game downloads.
class NginxSite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (FindNginx().empty()) return;
        shared = new Shared;
        fs::path src = shared->root / "pictures";
        fs::create_directories(src);
        WritePicture(src / "picture.png");
        for (int i = 1; i <= 11; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%02d.png", i);
            fs::copy_file(src / "picture.png", src / name);
        }
        fs::remove(src / "picture.png");
        auto r = testing_support::RunProgram(
            "pipsaw-content", "publish '" + src.string() + "' --base-url " + shared->BaseUrl() +
                                  " --out '" + shared->Content().string() + "' --config '" +
                                  SettingsPath().string() + "'");
        ASSERT_EQ(r.code, 0) << r.output;

        TestAuthority authority("pipsaw test authority"), other("another authority");
        authority.WriteCertificate(shared->Tls("ca.pem"));
        other.WriteCertificate(shared->Tls("other-ca.pem"));
        authority.Issue("IP:127.0.0.1,DNS:localhost", shared->Tls("fullchain.pem"),
                        shared->Tls("privkey.pem"));
        // The site's own name only: reached at 127.0.0.1 it must not be trusted.
        authority.Issue("DNS:content.pipsaw.example", shared->Tls("other-host.pem"),
                        shared->Tls("other-host.key"));
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        nginxBinary = FindNginx();
        if (nginxBinary.empty())
            GTEST_SKIP() << "nginx is not installed (scripts/deps.sh installs it)";
        ASSERT_TRUE(shared);
        ASSERT_GT(shared->port.Port(), 0);
    }
    void TearDown() override {
        world.reset();  // requests end before nginx does
        nginx.reset();
    }

    static fs::path SettingsPath() { return SourceDir() / "config" / "settings.json"; }

    struct Shared {
        TempDir root{"pipsaw-nginx"};
        ReservedPort port;
        Shared() { fs::create_directories(root / "tls"); }
        fs::path Content() const { return root / "content"; }
        fs::path Tls(const std::string& name) const { return root / "tls" / name; }
        std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port.Port()); }
    };
    static Shared* shared;

    // Starts nginx with the site, its certificate and key named by the files in tls/.
    void StartNginx(const std::string& cert = "fullchain.pem",
                    const std::string& key = "privkey.pem", const std::string& extra = "") {
        if (!nginx) nginx = std::make_unique<NginxServer>(nginxBinary, data / "nginx");
        std::string site = SiteFromDoc(shared->port.Port(), shared->Tls(cert), shared->Tls(key),
                                       shared->Content(), extra);
        ASSERT_TRUE(nginx->Start(site, shared->port.Port()));
    }

    // One app run whose download cache trusts the authorities of `caFile`.
    JigsawDownloadCache& Run(const std::string& caFile) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Settings settings = engine::Settings::Load(SettingsPath().string());
        settings.contentServerBaseUrl = shared->BaseUrl();
        settings.caCertificateFile = caFile;
        fs::create_directories(data / "builtin");
        engine::AppFolders folders((data / "app").string(), (data / "builtin").string());
        engine::DeviceInfo device;
        device.appVersion = "1.2.0";
        device.uniqueIdentifier = "ABC";
        auto& cache = world->Get<JigsawDownloadCache>();
        cache.Configure(settings, folders, device);
        return cache;
    }

    bool Pump(const std::function<bool()>& done) {
        return testing_support::StepUntil(*world, done);
    }
    // The catalogue's entries, or none when the refresh failed (its error in `error`).
    std::vector<JigsawChapterData> Refresh(JigsawDownloadCache& cache, std::string& error) {
        bool answered = false;
        std::vector<JigsawChapterData> entries;
        cache.RefreshChapterList([&](const JigsawChapterListHandler& list) {
            answered = true;
            entries = list.OrderedEntries();
            error = list.Error;
        });
        EXPECT_TRUE(Pump([&] { return answered; }));
        return entries;
    }
    std::shared_ptr<const JigsawViewData> Fetch(JigsawDownloadCache& cache, int index,
                                                const std::string& url) {
        return testing_support::FetchAndWait(*world, cache, index, url);
    }
    fs::path CacheFile(const std::string& name) const { return data / "app" / "cache" / name; }
    // The cache holds the package as published, and no half-written file.
    void ExpectCachedPackage(bool cached) const {
        EXPECT_EQ(fs::exists(CacheFile("jigsaw_011")), cached);
        if (cached) {
            EXPECT_EQ(ReadFile(CacheFile("jigsaw_011")),
                      ReadFile(shared->Content() / "jigsaw_011"));
        }
        EXPECT_FALSE(fs::exists(CacheFile("jigsaw_011.download")));
    }

    fs::path nginxBinary;
    TempDir data{"pipsaw-nginx-run"};
    std::unique_ptr<NginxServer> nginx;
    std::unique_ptr<engine::World> world;
    engine::Log::Capture logs;
};
NginxSite::Shared* NginxSite::shared = nullptr;

TEST_F(NginxSite, ServesTheCatalogueAPreviewAndAPackageOverVerifiedTls) {
    ASSERT_NO_FATAL_FAILURE(StartNginx());
    // The site's form is current for the installed nginx: nothing deprecated or ignored.
    EXPECT_EQ(nginx->Logs().find("[warn]"), std::string::npos) << nginx->Logs();
    JigsawDownloadCache& cache = Run(shared->Tls("ca.pem").string());

    std::string error;
    std::vector<JigsawChapterData> entries = Refresh(cache, error);
    ASSERT_EQ(entries.size(), 11u) << error;
    const JigsawChapterData& entry = entries[10];
    EXPECT_EQ(entry.chapterIdInt, 11);
    EXPECT_EQ(entry.androidAsset, shared->BaseUrl() + "/jigsaw_011");
    EXPECT_EQ(entry.previewImage, shared->BaseUrl() + "/jigsaw_011_preview.jpg");

    engine::SpritePtr preview;
    bool previewed = false;
    cache.FetchPreviewImage(10, entry.previewImage, [&](int i, engine::SpritePtr s) {
        previewed = true;
        if (i == 10) preview = std::move(s);
    });
    ASSERT_TRUE(Pump([&] { return previewed; }));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->texture->Width(), 520);
    EXPECT_EQ(preview->texture->Height(), 694);

    std::shared_ptr<const JigsawViewData> view = Fetch(cache, 10, entry.androidAsset);
    ASSERT_TRUE(view) << cache.AssetsHandler(10)->Error;
    EXPECT_EQ(view->id, "jigsaw_011");
    ASSERT_TRUE(view->sprite && view->skeleton);
    EXPECT_EQ(view->sprite->texture->Width(), 1040);
    ExpectCachedPackage(true);

    // All three went through nginx's locations, over HTTP/2, with the query the game sends.
    EXPECT_EQ(nginx->Requests("\"GET /api/tarrow/listChapters?region=BR&appVersion=1.2.0&"
                              "platform=android&uid=ABC HTTP/2.0\" 200 "),
              1)
        << nginx->Logs();
    EXPECT_EQ(nginx->Requests("\"GET /jigsaw_011_preview.jpg HTTP/2.0\" 200 "), 1);
    EXPECT_EQ(nginx->Requests("\"GET /jigsaw_011 HTTP/2.0\" 200 "), 1);
}

TEST_F(NginxSite, AServerTheSettingsDoNotTrustFailsCleanly) {
    struct Case {
        const char* name;
        std::string caFile, cert, key;
        const char* reason;  // in the error
    };
    const std::string good = "fullchain.pem", goodKey = "privkey.pem";
    const std::vector<Case> cases = {
        {"the system's store", "", good, goodKey, "unable to get local issuer certificate"},
        {"another authority", shared->Tls("other-ca.pem"), good, goodKey,
         "unable to get local issuer certificate"},
        {"a missing authority file", shared->Tls("none.pem"), good, goodKey,
         "error setting certificate file"},
        {"a certificate for another host", shared->Tls("ca.pem"), "other-host.pem",
         "other-host.key", "no alternative certificate subject name matches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartNginx(c.cert, c.key));
        JigsawDownloadCache& cache = Run(c.caFile);
        logs.Clear();
        std::string error;
        EXPECT_TRUE(Refresh(cache, error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(logs.Contains("FetchFailed chapter list error: " + error));

        EXPECT_FALSE(Fetch(cache, 10, shared->BaseUrl() + "/jigsaw_011"));
        const std::string& fetchError = cache.AssetsHandler(10)->Error;
        EXPECT_NE(fetchError.find(c.reason), std::string::npos) << fetchError;
        EXPECT_TRUE(logs.Contains("down load jigsaw_011 data error: " + fetchError));
        ExpectCachedPackage(false);
        // The handshake failed: no request reached the site.
        EXPECT_EQ(nginx->Requests("\"GET "), 0) << nginx->Logs();
    }
}

TEST_F(NginxSite, ADownloadCutByNginxStoppingFinishesAfterItStartsAgain) {
    // The test's copy of the site sends the package a third at a time, a second apart, so that
    // nginx stops while the package is on its way.
    auto size = fs::file_size(shared->Content() / "jigsaw_011");
    std::string throttle = "limit_rate " + std::to_string(size / 3 + 1) + ";";
    ASSERT_NO_FATAL_FAILURE(StartNginx("fullchain.pem", "privkey.pem", throttle));
    JigsawDownloadCache& cache = Run(shared->Tls("ca.pem").string());
    const std::string url = shared->BaseUrl() + "/jigsaw_011";

    bool answered = false;
    std::shared_ptr<const JigsawViewData> view;
    cache.FetchViewData(10, url, [&](auto v) {
        answered = true;
        view = std::move(v);
    });
    ASSERT_TRUE(Pump([&] { return cache.GetDownLoadProgress(10) > 0 || answered; }));
    ASSERT_FALSE(answered) << "the package arrived before nginx could be stopped";
    EXPECT_LT(cache.GetDownLoadProgress(10), 1.0f);
    nginx->Stop();
    ASSERT_TRUE(Pump([&] { return answered; }));
    EXPECT_FALSE(view);
    const std::string error = cache.AssetsHandler(10)->Error;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(logs.Contains("down load jigsaw_011 data error: " + error));
    EXPECT_FALSE(cache.HasJigsawCache(10));
    ExpectCachedPackage(false);

    // Started again (with the site as it stands), the next fetch downloads the whole package and
    // the picture loads.
    ASSERT_NO_FATAL_FAILURE(StartNginx());
    view = Fetch(cache, 10, url);
    ASSERT_TRUE(view) << cache.AssetsHandler(10)->Error;
    ASSERT_TRUE(view->sprite && view->skeleton);
    EXPECT_EQ(view->sprite->texture->Width(), 1040);
    EXPECT_TRUE(cache.HasJigsawCache(10));
    ExpectCachedPackage(true);
    // nginx logs only the finished request, with the whole package sent.
    EXPECT_EQ(nginx->Requests("\"GET /jigsaw_011 HTTP/2.0\" 200 " + std::to_string(size) + " "), 1)
        << nginx->Logs();
}

}  // namespace
