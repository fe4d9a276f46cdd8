// The package reader on arbitrary bytes: an archive either opens within its limits or is an
// error, and taking the picture assets out never crashes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/Package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::PackageLimits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxEntries = 32;
    auto package = engine::Package::FromBytes(bytes, limits, "fuzz");
    if (!package) return 0;
    if (package->AssetCount() > static_cast<size_t>(limits.maxEntries)) std::abort();
    bool hasView = package->Has(engine::PictureAssets::kView);
    auto assets = engine::TakePictureAssets(*package);
    if (assets && !hasView) std::abort();
    if (package->AssetCount() != 0) std::abort();  // taking releases the rest
    return 0;
}
