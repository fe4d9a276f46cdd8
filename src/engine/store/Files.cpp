/*
 * Reads, replaces and copies whole files, and works out the folders the game uses. WriteAtomic and
 * Copy both fill an AtomicFile and commit it, and its destructor removes the temporary when any
 * step before the rename fails. A crash skips that destructor, so AppFolders sweeps the cache for
 * leftovers when it is constructed.
 */
#include "engine/store/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine::files {

namespace fs = std::filesystem;

namespace {

std::string Reason() {
    return std::strerror(errno);
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. An interrupted
// call is retried, and a result of 0 counts as failure so the loop cannot spin forever.
bool WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    // A target without a folder part has an empty parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A temporary file beside the target that becomes the target on Commit, or vanishes.
constexpr std::string_view kTempMark = ".tmp-";

// The members tell the destructor what is left to undo: `fd_` of 0 or more needs closing, and a
// non-empty `temp_` needs deleting.
class AtomicFile {
  public:
    explicit AtomicFile(const std::string& target) : target_(target) {
        std::string pattern =
            (target_.parent_path() / ("." + target_.filename().string() + ".tmp-XXXXXX")).string();
        // mkostemp replaces the six X's in place, so "cache/a.png" is written as
        // "cache/.a.png.tmp-" plus six characters. RemoveLeftoverTemporaries recognises files by
        // this shape, so change both together.
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0) temp_ = pattern;
    }
    ~AtomicFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!temp_.empty()) ::unlink(temp_.c_str());
    }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Append(const char* data, size_t size) { return WriteFully(fd_, data, size); }

    // The bytes are flushed before the rename, so the target's name does not reach the disk ahead
    // of its contents.
    bool Commit() {
        // 0644 like any file the game writes; mkostemp makes it owner-only.
        if (::fchmod(fd_, 0644) != 0 || ::fsync(fd_) != 0) return false;
        int rc = ::close(fd_);
        // Cleared whatever close returned, since a second close could hit another file that was
        // given the same number.
        fd_ = -1;
        if (rc != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) return false;
        // The temporary name is gone after the rename, so the destructor has nothing to delete.
        temp_.clear();
        // The rename itself survives a power cut only once the folder is on disk.
        return SyncFolder(target_.parent_path());
    }

  private:
    fs::path target_;
    std::string temp_;
    int fd_ = -1;
};

}  // namespace

std::string Join(std::initializer_list<std::string_view> parts) {
    fs::path joined;
    for (std::string_view part : parts)
        if (!part.empty()) joined /= fs::path(part);
    return joined.string();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    // Opening a folder as a stream can succeed on Linux, so anything but a regular file is marked
    // as failed here. An empty file still gives an empty string, not none.
    if (!Exists(path)) in.setstate(std::ios::failbit);
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Log::Warning("files: cannot read " + path);
        return std::nullopt;
    }
    return bytes;
}

bool WriteAtomic(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    if (file.IsOpen() && file.Append(bytes.data(), bytes.size()) && file.Commit()) return true;
    Log::Error("files: cannot write " + path + ": " + Reason());
    return false;
}

bool Copy(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        Log::Error("files: cannot copy " + from + ": " + Reason());
        return false;
    }
    bool ok;
    {
        AtomicFile out(to);
        ok = out.IsOpen();
        char buffer[64 * 1024];
        ssize_t n = 0;
        // Only a read of 0, the end of the file, leaves the loop with `ok` still true. Any other
        // stop skips Commit, so a partial copy never replaces the target.
        while (ok && (n = ::read(in, buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0 && out.Append(buffer, static_cast<size_t>(n));
        }
        ok = ok && out.Commit();
    }
    if (!ok) Log::Error("files: cannot copy " + from + " to " + to + ": " + Reason());
    ::close(in);
    return ok;
}

void RemoveLeftoverTemporaries(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        size_t mark = name.rfind(kTempMark);
        // All three tests must hold: ".a.tmp-Ab12Cd" has 13 characters, with the mark at 2, and 2
        // + 5 + 6 is 13. A temporary still being written looks the same, so call this before
        // writing to the folder starts.
        if (name[0] == '.' && mark != std::string::npos &&
            name.size() == mark + kTempMark.size() + 6)
            fs::remove(entry.path(), ec);
    }
}

}  // namespace engine::files

namespace engine {

namespace {

// Paths are fixed at start, so a later change of the working folder cannot move them.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Normalising works on the text alone, so the folder need not exist yet. An empty path stays
    // empty.
    return ec || path.empty() ? path : absolute.lexically_normal().string();
}

}  // namespace

// `cacheDir_` is built from `dataDir_`, so `dataDir_` must stay declared before it. Creating the
// cache folder creates the data folder above it too.
AppFolders::AppFolders(std::string dataDir, std::string builtinDir)
    : dataDir_(Absolute(dataDir)),
      cacheDir_(files::Join({dataDir_, "cache"})),
      builtinDir_(Absolute(builtinDir)) {
    std::error_code ec;
    std::filesystem::create_directories(cacheDir_, ec);
    if (ec) Log::Error("AppFolders: cannot create " + cacheDir_ + ": " + ec.message());
    files::RemoveLeftoverTemporaries(cacheDir_);
}

std::string AppFolders::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as it would depend on the working folder.
    if (xdg && *xdg == '/') return files::Join({xdg, "pipsaw"});
    const char* home = std::getenv("HOME");
    if (home && *home) return files::Join({home, ".local/share/pipsaw"});
    return files::Join({std::filesystem::temp_directory_path().string(), "pipsaw"});
}

std::string AppFolders::DefaultBuiltinDir(const std::string& executablePath) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::weakly_canonical(executablePath, ec);
    std::filesystem::path dir = exe.parent_path();
    // For /opt/game/bin/app this tries /opt/game/bin/assets/builtin, then
    // /opt/game/assets/builtin. If neither exists, the first is still returned, after a warning.
    for (const auto& candidate : {dir / "assets/builtin", dir.parent_path() / "assets/builtin"})
        if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
    Log::Warning("AppFolders: no assets/builtin folder near " + exe.string());
    return (dir / "assets/builtin").string();
}

}  // namespace engine
