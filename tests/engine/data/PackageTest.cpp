/*
 * Builds small zip archives with libzip in a temporary folder and checks how picture packages are
 * opened, emptied and refused. A good package holds a view picture and a .json skeleton file, with
 * layer images as extras; assets are asked for by entry name without extension. Faults are looked
 * for along two routes that must agree: Package::FromBytes followed by TakePictureAssets, which
 * hands over the bytes, and CheckPicturePackage, which reads a file and keeps nothing.
 */
#include "engine/data/Package.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <utility>
#include <vector>

#include "support/TestPaths.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Only the leading signatures are real; what follows is no picture data, so these tests rely on
// pictures being recognised by their first bytes and not decoded.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";
const std::string kJpeg = "\xff\xd8\xff\xe0 rest of a picture";
const std::string kSkeleton = R"({"layers":[]})";

// Writes a zip archive with the given entries (stored names are taken as they are).
std::string MakeZip(const std::filesystem::path& path, const Entries& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the buffer with the caller, and libzip reads it only when the archive
        // is closed. The loop therefore binds by reference to entries that outlive zip_close; a
        // local copy of the bytes would be gone by then.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // Closing is what writes the archive to disk, so the file can only be read back after this.
    // The bytes are returned for tests that cut or alter them.
    EXPECT_EQ(zip_close(z), 0);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Package, PicturePackageGivesItsTwoAssetsFromPathOrFileUrl) {
    testing_support::TempDir dir;
    MakeZip(dir / "jigsaw_001", {{"view.jpg", kJpeg},
                                 {"SkeletonData.json", kSkeleton},
                                 {"layers/arm.png", kPng},
                                 {"notes.txt", "dropped"}});

    for (const std::string& source :
         {(dir / "jigsaw_001").string(), "file://" + (dir / "jigsaw_001").string()}) {
        auto assets = engine::LoadPicturePackage(source);
        ASSERT_TRUE(assets.Ok()) << assets.Error();
        EXPECT_EQ(assets->view.entry, "view.jpg");
        EXPECT_EQ(assets->view.bytes, kJpeg);
        EXPECT_EQ(assets->skeletonData.entry, "SkeletonData.json");
        EXPECT_EQ(assets->skeletonData.bytes, kSkeleton);
        // Only the layer picture counts as an image, under its path without ".png"; notes.txt is
        // left out without an error.
        ASSERT_EQ(assets->images.size(), 1u);
        EXPECT_EQ(assets->images.at("layers/arm").bytes, kPng);
    }
    auto checked = engine::CheckPicturePackage((dir / "jigsaw_001").string());
    EXPECT_TRUE(checked.Ok()) << checked.Error();
}

TEST(Package, AssetsAreTakenOnceAndReleased) {
    testing_support::TempDir dir;
    MakeZip(dir / "p.zip", {{"view.png", kPng}, {"layers/", ""}, {"layers/arm.png", kPng}});
    auto package = engine::Package::Open((dir / "p.zip").string());
    ASSERT_TRUE(package.Ok()) << package.Error();
    // Three entries but two assets, because "layers/" is just a folder entry.
    EXPECT_EQ(package->AssetCount(), 2u);
    EXPECT_TRUE(package->Has("layers/arm"));
    auto arm = package->Take("layers/arm");
    ASSERT_TRUE(arm.Ok());
    EXPECT_EQ(arm->bytes, kPng);
    EXPECT_FALSE(package->Take("layers/arm").Ok());
    package->Release();
    EXPECT_FALSE(package->Has("view"));
}

TEST(Package, BadArchivesAreErrors) {
    testing_support::TempDir dir;
    const std::string good =
        MakeZip(dir / "good", {{"view.png", kPng}, {"SkeletonData.json", kSkeleton}});
    struct Case {
        const char* name;
        std::string archive;  // bytes of the file
        const char* error;
        // Null means both routes report the same text. Only the empty file differs: FromBytes
        // accepts it and the fault shows later as a missing view, while the file check finds no
        // readable zip.
        const char* checkError = nullptr;  // when the check of a file says it otherwise
    };
    auto zip = [&](const char* name, const Entries& entries) {
        return MakeZip(dir / name, entries);
    };
    // A picture's content must fit its extension: JPEG bytes are fine in view.jpg but refused in
    // view.png, and PNG bytes are refused in glint.jpg. In the changed-byte case the data starts
    // at 30 + 8 = 38, so offset 40 is its third byte and the headers stay intact.
    const Case cases[] = {
        {"no skeleton data", zip("a", {{"view.png", kPng}}), "no asset SkeletonData"},
        {"no view", zip("b", {{"SkeletonData.json", kSkeleton}}), "no asset view"},
        {"truncated", good.substr(0, good.size() / 2), "not a readable zip"},
        {"cut short by a byte", good.substr(0, good.size() - 1), "not a readable zip"},
        {"not a zip", "just some text, not an archive at all", "not a readable zip"},
        {"empty file", "", "no asset view", "not a readable zip"},
        {"parent path",
         zip("c", {{"view.png", kPng}, {"SkeletonData.json", kSkeleton}, {"x/../../evil", "x"}}),
         "\"..\""},
        {"absolute path", zip("d", {{"/etc/view.png", kPng}, {"SkeletonData.json", kSkeleton}}),
         "absolute"},
        {"backslash", zip("e", {{"..\\view.png", kPng}, {"SkeletonData.json", kSkeleton}}),
         "backslash"},
        {"entry over the limit",
         zip("f", {{"view.png", kPng + std::string(5000, 'x')}, {"SkeletonData.json", kSkeleton}}),
         "larger than 4096 bytes"},
        // Each failure below leaves an entry behind that must be released too.
        {"view not a picture",
         zip("g", {{"view.png", kJpeg}, {"SkeletonData.json", kSkeleton}, {"notes.txt", "x"}}),
         "not a PNG or JPEG"},
        {"two views",
         zip("h", {{"view.png", kPng}, {"view.jpg", kJpeg}, {"SkeletonData.json", kSkeleton}}),
         "two entries hold the asset view"},
        {"layer image not a picture",
         zip("j", {{"view.png", kPng},
                   {"SkeletonData.json", kSkeleton},
                   {"glint.jpg", kPng},
                   {"notes.txt", "x"}}),
         "image glint.jpg is not a PNG or JPEG"},
        {"skeleton data not json",
         zip("i", {{"view.png", kPng}, {"SkeletonData.txt", "x"}, {"notes.txt", "x"}}),
         "not a .json file"},
        // The first entry's data starts after its 30-byte header and its 8-byte name.
        {"a changed byte in an entry's data", std::string(good).replace(40, 1, "\x7f"), "damaged"},
    };
    engine::PackageLimits limits;
    // Far above the few dozen bytes of the ordinary entries and below the one padded with 5000
    // characters, so this limit affects that case alone.
    limits.maxEntryBytes = 4096;
    for (const Case& c : cases) {
        auto package = engine::Package::FromBytes(c.archive, limits, c.name);
        std::string error = package.Ok() ? "" : package.Error();
        // Some faults stop the opening and others show only when the assets are taken, so the
        // message is picked up from whichever step failed.
        if (package.Ok()) {
            auto assets = engine::TakePictureAssets(*package);
            ASSERT_FALSE(assets.Ok()) << c.name;
            EXPECT_EQ(package->AssetCount(), 0u) << c.name << ": a failed take releases the rest";
            error = assets.Error();
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // The check of a file, which keeps nothing, finds the same fault.
        std::ofstream(dir / "checked", std::ios::binary | std::ios::trunc) << c.archive;
        // The unnamed stream above is closed at the end of its own statement, so the file is
        // complete before it is checked here.
        auto checked = engine::CheckPicturePackage((dir / "checked").string(), limits);
        ASSERT_FALSE(checked.Ok()) << c.name;
        EXPECT_NE(checked.Error().find(c.checkError ? c.checkError : c.error), std::string::npos)
            << c.name << ": " << checked.Error();
    }
    // The intact archive passes under the same limits, which shows that the failures above come
    // from the faults themselves.
    EXPECT_TRUE(engine::CheckPicturePackage((dir / "good").string(), limits).Ok());
    EXPECT_FALSE(engine::Package::Open((dir / "missing").string()).Ok());
}

}  // namespace
