/*
 * Turns a zip archive into a map of named assets, or refuses it as a whole, and writes such
 * archives. Package::Open and Package::FromBytes both end in Package::Read, which checks each
 * entry's name, size and data before storing it; CheckPicturePackage calls Read directly with a
 * file source. TakePictureAssets then moves the wanted assets out of the map and clears the rest.
 * Read and TakeFrom share AssetName and IsImageFile's idea of an extension, so map keys and later
 * lookups agree. libzip handles are held by unique_ptr while reading, but freed by hand in
 * WritePackage.
 */
#include "engine/data/Package.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace engine {

namespace {

// Entry names are relative paths with '/' separators. Anything that could point outside the
// package if someone ever unpacked it (absolute paths, "..", drive letters, backslashes) makes
// the whole archive suspect, so it is refused rather than skipped.
std::string UnsafeNameProblem(std::string_view name) {
    if (name.empty()) return "an empty entry name";
    if (name.front() == '/') return "an absolute entry path";
    if (name.find('\\') != std::string_view::npos) return "a backslash in an entry path";
    if (name.find(':') != std::string_view::npos) return "a drive or stream name in an entry path";
    size_t start = 0;
    // Walks the parts between slashes. An empty part counts as a problem unless it is the last:
    // "a//b" is refused at its second part, where end is 2 and the size is 4. At the last part end
    // equals the size, so start becomes size + 1 and the loop stops.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == "..") return "a \"..\" entry path";
        if (part == "." || (part.empty() && end != name.size()))
            return "an entry path with empty or \".\" parts";
        start = end + 1;
    }
    // An empty text means the name passed; callers test for that.
    return {};
}

// The name up to its last dot, provided that dot belongs to the file name and does not start it.
// "layers/arm.png" has its slash at 6 and its dot at 10 and gives "layers/arm"; "a.b/c",
// "layers/.png" and ".png" come back whole.
std::string AssetName(std::string_view entry) {
    size_t slash = entry.rfind('/');
    size_t dot = entry.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ||
        dot == (slash == std::string_view::npos ? 0 : slash + 1))
        return std::string(entry);
    return std::string(entry.substr(0, dot));
}

// AssetName returns a prefix of the entry, so its length is where the extension starts. The result
// keeps the dot and is lower case: "view.PNG" gives ".png", and a name without an extension gives
// an empty text.
std::string Extension(std::string_view entry) {
    std::string ext = std::string(entry.substr(AssetName(entry).size()));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// A PNG or JPEG file whose name says which of the two it is.
bool IsImageFile(const PackageAsset& a) {
    std::string ext = Extension(a.entry);
    // The eight-byte PNG signature is the longest prefix tested here, and CheckPicturePackage
    // keeps just enough bytes for it. Testing for a longer one means raising that number too.
    bool png = a.bytes.starts_with("\x89PNG\r\n\x1a\n");
    bool jpeg = a.bytes.starts_with("\xff\xd8\xff");
    return (ext == ".png" && png) || ((ext == ".jpg" || ext == ".jpeg") && jpeg);
}

// Uses up the error: the text is copied first because zip_error_fini may free the string that
// zip_error_strerror returned.
std::string ZipErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// Discarding closes the archive without writing anything back, which is all a reader needs.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct ZipSourceCloser {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// Reads an entry's data to its end, handing it to `sink` in pieces. The library compares the
// data with the entry's stored checksum once the end is reached, and one more byte must not
// exist: the stored size could understate the data.
template <class Sink>
std::string ReadEntry(zip_t* zip, zip_int64_t index, const std::string& name, uint64_t size,
                      Sink sink) {
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip, index, 0));
    if (!file) return "entry " + name + ": " + zip_strerror(zip);
    char buffer[64 * 1024];
    uint64_t left = size;
    // A size of 100000 is read as 65536 and then 34464 bytes. An early end or a read error leaves
    // left above zero, which the test after the loop reports.
    while (left > 0) {
        zip_uint64_t want = std::min<uint64_t>(left, sizeof buffer);
        zip_int64_t got = zip_fread(file.get(), buffer, want);
        if (got <= 0) break;
        sink(buffer, static_cast<size_t>(got));
        left -= static_cast<uint64_t>(got);
    }
    char extra;
    // Runs for an empty entry as well. Zero means a clean end; 1 means there is more data than
    // stated, and -1 a read or checksum error.
    if (left != 0 || zip_fread(file.get(), &extra, 1) != 0)
        return "entry " + name + " is damaged (" + zip_file_strerror(file.get()) + ")";
    return {};
}

}  // namespace

// Opens the archive (from memory or a file) under the limits and reads every entry through
// ReadEntry; `keep(size)` says how many of an entry's first bytes the package holds.
template <class Keep>
Result<Package> Package::Read(zip_source_t* source, const PackageLimits& limits, std::string label,
                              Keep keep) {
    auto fail = [&](const std::string& why) { return Failure{"package " + label + ": " + why}; };
    // libzip takes the source over only if opening succeeds, so until then this pointer frees it
    // on the failing return.
    std::unique_ptr<zip_source_t, ZipSourceCloser> owned(source);
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_t, ZipCloser> zip(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) return fail("not a readable zip archive (" + ZipErrorText(&error) + ")");
    owned.release();  // the archive owns its source now
    zip_error_fini(&error);

    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // Folder entries count towards the limit too. With the default of 256, an archive of 256
    // entries passes and one of 257 fails.
    if (count < 0 || count > limits.maxEntries)
        return fail("more than " + std::to_string(limits.maxEntries) + " entries");

    Package package;
    package.label_ = std::move(label);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return fail("entry " + std::to_string(i) + " cannot be read");
        std::string name = st.name;
        if (name.ends_with('/')) {  // a folder: holds no asset, but its path must be safe too
            // The slash goes first because the name check works on the bare path. An entry named
            // just "/" becomes empty and is refused.
            name.pop_back();
            if (std::string why = UnsafeNameProblem(name); !why.empty()) return fail(why);
            continue;
        }
        if (std::string why = UnsafeNameProblem(name); !why.empty()) return fail(why);
        if (!(st.valid & ZIP_STAT_SIZE)) return fail("entry " + name + " has no size");
        // Checked before anything is reserved or read, so the stated size bounds the memory used;
        // ReadEntry then refuses data that runs past it.
        if (st.size > limits.maxEntryBytes)
            return fail("entry " + name + " is larger than " +
                        std::to_string(limits.maxEntryBytes) + " bytes");
        std::string asset = AssetName(name);
        // "view.png" and "view.jpg" both map to "view". The map could hold only one of them, so
        // the archive is refused instead of one being picked by order.
        if (package.assets_.count(asset)) return fail("two entries hold the asset " + asset);

        std::string bytes;
        size_t kept = keep(st.size);
        bytes.reserve(kept);
        std::string why = ReadEntry(zip.get(), i, name, st.size, [&](const char* p, size_t n) {
            // Appends only what is still wanted. With kept at 8, a first piece of 65536 bytes adds
            // 8 and later ones add 0, yet ReadEntry still goes through the whole entry and so
            // checks its checksum.
            bytes.append(p, std::min(n, kept - bytes.size()));
        });
        if (!why.empty()) return fail(why);
        package.assets_.emplace(std::move(asset), PackageAsset{std::move(name), std::move(bytes)});
    }
    return package;
}

Result<Package> Package::Open(const std::string& pathOrFileUrl, const PackageLimits& limits) {
    std::string path = pathOrFileUrl;
    if (path.starts_with("file://")) path.erase(0, 7);
    // Opening at the end makes tellg give the file's size, so the limit can be tested before the
    // buffer is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Failure{"cannot open package " + path};
    std::streamoff size = in.tellg();
    if (size < 0) return Failure{"cannot read package " + path};
    if (static_cast<uint64_t>(size) > limits.maxArchiveBytes)
        return Failure{"package " + path + " is larger than " +
                       std::to_string(limits.maxArchiveBytes) + " bytes"};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return Failure{"cannot read package " + path};
    return FromBytes(bytes, limits, path);
}

Result<Package> Package::FromBytes(std::string_view archive, const PackageLimits& limits,
                                   std::string label) {
    if (archive.size() > limits.maxArchiveBytes)
        return Failure{"package " + label + ": larger than " +
                       std::to_string(limits.maxArchiveBytes) + " bytes"};
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, and it makes no copy, so the archive's bytes must
    // outlive the source. They do: Read closes the archive before it returns, and the assets hold
    // their own copies.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) return Failure{"package " + label + ": " + ZipErrorText(&error)};
    zip_error_fini(&error);
    return Read(source, limits, std::move(label), [](uint64_t size) { return size; });
}

Result<bool> CheckPicturePackage(const std::string& path, const PackageLimits& limits) {
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) return Failure{"cannot open package " + path + ": " + ec.message()};
    if (size > limits.maxArchiveBytes)
        return Failure{"package " + path + " is larger than " +
                       std::to_string(limits.maxArchiveBytes) + " bytes"};
    zip_error_t error;
    zip_error_init(&error);
    // Offset 0 and length -1 cover the whole file, which libzip reads as it goes instead of from a
    // copy in memory.
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (!source) return Failure{"cannot open package " + path + ": " + ZipErrorText(&error)};
    zip_error_fini(&error);
    // Only the first bytes of each entry are kept: they say what kind of file it is, which is
    // all the picture rules look at.
    auto package = Package::Read(source, limits, path, [](uint64_t size) {
        // A shorter entry keeps all it has: one of 5 bytes keeps 5.
        return static_cast<size_t>(std::min<uint64_t>(size, 8));
    });
    if (!package) return Failure{package.Error()};
    auto assets = TakePictureAssets(*package);
    if (!assets) return Failure{assets.Error()};
    return true;
}

bool Package::Has(std::string_view asset) const {
    return assets_.find(asset) != assets_.end();
}

// Returns copies, so a caller may take assets out while it goes through the list.
std::vector<std::string> Package::EntryNames() const {
    std::vector<std::string> entries;
    for (const auto& [asset, a] : assets_) entries.push_back(a.entry);
    return entries;
}

Result<PackageAsset> Package::Take(std::string_view asset) {
    auto it = assets_.find(asset);
    if (it == assets_.end())
        return Failure{"package " + label_ + " holds no asset " + std::string(asset)};
    PackageAsset out = std::move(it->second);
    assets_.erase(it);
    return out;
}

namespace {

// Leaves assets behind on failure, and non-image entries on success; TakePictureAssets clears
// them.
Result<PictureAssets> TakeFrom(Package& package) {
    auto view = package.Take(PictureAssets::kView);
    auto skeleton = package.Take(PictureAssets::kSkeletonData);
    // When both are missing, the error names the view.
    if (!view || !skeleton) return Failure{view ? skeleton.Error() : view.Error()};
    if (!IsImageFile(*view))
        return Failure{"picture " + view->entry + " is not a PNG or JPEG file of that name"};
    if (Extension(skeleton->entry) != ".json")
        return Failure{"animated-picture data " + skeleton->entry + " is not a .json file"};
    PictureAssets out{std::move(*view), std::move(*skeleton), {}};
    // The view is already out of the package, so it cannot turn up again among the further images.
    for (const std::string& name : package.EntryNames()) {
        std::string ext = Extension(name);
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        // Needs no check: the entry is still held, and AssetName gives the same key that Read
        // stored it under.
        auto image = package.Take(AssetName(name));
        if (!IsImageFile(*image))
            return Failure{"image " + image->entry + " is not a PNG or JPEG file of that name"};
        out.images.emplace(AssetName(name), std::move(*image));
    }
    return out;
}

}  // namespace

Result<PictureAssets> TakePictureAssets(Package& package) {
    // Failed or not, nothing is left behind in the package.
    Result<PictureAssets> out = TakeFrom(package);
    package.Release();
    return out;
}

Result<PictureAssets> LoadPicturePackage(const std::string& pathOrFileUrl,
                                         const PackageLimits& limits) {
    auto package = Package::Open(pathOrFileUrl, limits);
    if (!package) return Failure{package.Error()};
    return TakePictureAssets(*package);
}

Result<bool> WritePackage(const std::string& path, const std::vector<PackageAsset>& entries) {
    std::string temporary = path + ".zip-part";
    int error = 0;
    // Truncating drops whatever an earlier, interrupted write left under the temporary name.
    zip_t* z = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return Failure{"cannot create " + temporary};
    for (const auto& e : entries) {
        // The bytes are not copied here; libzip reads them in zip_close, so `entries` must stay
        // unchanged until then.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        if (!src ||
            zip_file_add(z, e.entry.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A failed add leaves the source with the caller, while a successful one hands it to
            // the archive.
            if (src) zip_source_free(src);
            zip_discard(z);
            return Failure{"cannot add " + e.entry + " to " + path};
        }
        zip_int64_t index = zip_name_locate(z, e.entry.c_str(), 0);
        if (e.entry.ends_with(".json"))
            zip_set_file_compression(z, index, ZIP_CM_DEFLATE, 9);
        else
            zip_set_file_compression(z, index, ZIP_CM_STORE, 0);
    }
    // The archive's data is written here, so a full disk shows up now. A failed close leaves the
    // handle open, hence the discard.
    if (zip_close(z) != 0) {
        zip_discard(z);
        return Failure{"cannot write " + temporary};
    }
    std::error_code ec;
    // The temporary file lies in the same folder as `path`, so the rename stays within one file
    // system and replaces an older package in one step.
    std::filesystem::rename(temporary, path, ec);
    if (ec) return Failure{"cannot move " + temporary + " into place: " + ec.message()};
    return true;
}

}  // namespace engine
