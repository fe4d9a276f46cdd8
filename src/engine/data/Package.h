#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Result.h"

struct zip_source;

namespace engine {

// Bounds on what a package may make us read, so a hostile or damaged download cannot exhaust
// memory.
struct PackageLimits {
    uint64_t maxArchiveBytes = 256ull << 20;
    uint64_t maxEntryBytes = 64ull << 20;  // uncompressed, per entry
    int maxEntries = 256;
};

// One asset taken out of a package: the archive entry it came from and its bytes.
struct PackageAsset {
    std::string entry;  // "view.jpg"
    std::string bytes;
};

// An asset package: a zip archive whose files are named assets. An asset's name is its entry's
// path without the extension ("view.png" holds "view", "layers/arm.png" holds "layers/arm").
// Opening reads and checks the whole archive, so the file is closed again at once and a damaged
// archive fails at open, never halfway through taking assets out.
class Package {
  public:
    // From a file path or a "file://" URL.
    static Result<Package> Open(const std::string& pathOrFileUrl, const PackageLimits& limits = {});
    // From the archive's bytes; `label` names the package in error texts.
    static Result<Package> FromBytes(std::string_view archive, const PackageLimits& limits = {},
                                     std::string label = "package");

    bool Has(std::string_view asset) const;
    size_t AssetCount() const { return assets_.size(); }
    // The entry names of the assets still held ("view.png"), in asset-name order.
    std::vector<std::string> EntryNames() const;
    // Moves an asset out of the package; taking it again is an error.
    Result<PackageAsset> Take(std::string_view asset);
    // Drops every asset still held (what taking the wanted ones leaves behind).
    void Release() { assets_.clear(); }

  private:
    friend Result<bool> CheckPicturePackage(const std::string& path, const PackageLimits& limits);
    Package() = default;
    // Reads the archive behind `source` (taken over) under the limits, keeping the first
    // `keep(size)` bytes of each entry.
    template <class Keep>
    static Result<Package> Read(zip_source* source, const PackageLimits& limits, std::string label,
                                Keep keep);
    std::string label_;
    std::map<std::string, PackageAsset, std::less<>> assets_;
};

// Writes a package: each entry by its file name ("view.png", "SkeletonData.json"). JSON entries
// are deflated, pictures stored as they are (they are compressed already). The archive is built
// beside `path` and renamed into place, so a reader never sees half a package.
Result<bool> WritePackage(const std::string& path, const std::vector<PackageAsset>& entries);

// What a picture package holds: the picture ("view", a PNG or JPEG file), its animated-picture
// data ("SkeletonData", a JSON file), and any further images the animated picture cuts layers
// from, by asset name.
struct PictureAssets {
    static constexpr const char* kView = "view";
    static constexpr const char* kSkeletonData = "SkeletonData";
    PackageAsset view;
    PackageAsset skeletonData;
    std::map<std::string, PackageAsset, std::less<>> images;
};

// Takes the picture's assets out of a package and releases the rest (entries that are not
// images), also when it fails. A missing view or SkeletonData, a view or image that is not a PNG
// or JPEG file, or SkeletonData that is not a .json file is an error.
Result<PictureAssets> TakePictureAssets(Package& package);
// Checks a picture package file as Open and TakePictureAssets would, without keeping or decoding
// its pictures: every rule on the archive and its entries, the kind of each image, and every
// entry's data against its stored size and checksum. The file is read through in small pieces.
Result<bool> CheckPicturePackage(const std::string& path, const PackageLimits& limits = {});
// Opens a picture package file (path or "file://" URL) and takes its assets.
Result<PictureAssets> LoadPicturePackage(const std::string& pathOrFileUrl,
                                         const PackageLimits& limits = {});

}  // namespace engine
