/*
 * Turns a folder of pictures into packages, previews and one scrambled catalogue that a plain file
 * server can hand out. Publish checks its options, selects and sorts the pictures, then has
 * PublishPicture write the files of each one. A picture's id comes from its place in the sorted
 * list, and the same id builds both the file names and the catalogue's URLs. The catalogue is
 * written last, after the packages it points to. The first failure ends the run and leaves the
 * files written so far in place.
 */
#include "Publisher.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "ImageCodec.h"
#include "engine/data/Json.h"
#include "engine/data/Package.h"
#include "engine/render/ImageIO.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/store/Files.h"
#include "jigsaw/content/DataDecrypt.h"
#include "jigsaw/content/JigsawResponseData.h"

namespace content {
namespace fs = std::filesystem;
using engine::Failure;

namespace {

constexpr int kPreviewQuality = 85;

// The lambda takes unsigned char because std::tolower is undefined for the negative values that a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsImageFile(const fs::path& p) {
    std::string ext = Lower(p.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Pads to three digits without cutting longer numbers: index 0 gives jigsaw_001, index 41
// jigsaw_042 and index 999 jigsaw_1000.
std::string IdOf(int index) {
    std::string n = std::to_string(index + 1);
    if (n.size() < 3) n.insert(0, 3 - n.size(), '0');
    return "jigsaw_" + n;
}

// A still picture: one layer, the whole view, and an "idle" that holds it.
std::string StillSkeleton() {
    // The size matches the view because PublishPicture has already fitted the picture to these
    // constants when it asks for this document.
    engine::json::Json doc = {
        {"size", {kPictureWidth, kPictureHeight}},
        {"pixelsPerUnit", 100},
        {"image", "view"},
        {"layers", engine::json::Json::array({{{"name", "view"}}})},
        {"animations",
         {{"idle",
           {{"length", 1},
            {"tracks", engine::json::Json::array(
                           {{{"layer", "view"},
                             {"property", "alpha"},
                             {"keys", engine::json::Json::array({{{"t", 0}, {"v", 1}}})}}})}}}}}};
    return engine::json::Dump(doc);
}

// The image names a skeleton document cuts layers from, besides "view".
std::set<std::string> ImagesNamedBy(const std::string& skeletonJson) {
    std::set<std::string> names;
    auto doc = engine::json::Parse(skeletonJson);
    // A document that does not parse yields no names here; the verdict on it is left to
    // SkeletonData::Parse in PublishPicture.
    if (!doc || !doc->is_object()) return names;
    auto add = [&](const engine::json::Json& j) {
        if (const auto* image = engine::json::Find(j, "image"); image && image->is_string())
            names.insert(image->get<std::string>());
    };
    add(*doc);
    if (const auto* layers = engine::json::Find(*doc, "layers"); layers && layers->is_array())
        for (const auto& layer : *layers) add(layer);
    // The view is the picture itself and is packed separately, so it must not be looked for as a
    // further image. The set also keeps an image shared by several layers to one package entry.
    names.erase("view");
    return names;
}

engine::Result<bool> WriteFile(const fs::path& path, std::string_view bytes) {
    if (!engine::files::WriteAtomic(path.string(), bytes))
        return Failure{"cannot write " + path.string()};
    return true;
}

// Finds the further image `name` of picture `stem` beside it.
std::optional<fs::path> FindExtraImage(const fs::path& dir, const std::string& stem,
                                       const std::string& name) {
    // The order decides when several files fit: a .png is taken before a .jpg or .jpeg of the same
    // name.
    for (const char* ext : {".png", ".jpg", ".jpeg"})
        if (fs::is_regular_file(dir / (stem + "." + name + ext)))
            return dir / (stem + "." + name + ext);
    return std::nullopt;
}

struct Published {
    std::vector<std::string> notes;
};

// Reads and checks everything first and writes the package only afterwards, so a picture refused
// for its images or animation data leaves no new package behind. The preview follows the package.
engine::Result<Published> PublishPicture(const fs::path& dir, const fs::path& file,
                                         const std::string& id, const fs::path& out) {
    Published result;
    std::string stem = file.stem().string();
    auto viewBytes = engine::files::ReadAll(file.string());
    if (!viewBytes) return Failure{"cannot read " + file.string()};
    engine::ImageLoad view = engine::LoadImageBytes(*viewBytes, file.string());
    if (!view.Ok()) return Failure{view.error};

    fs::path skeletonPath = dir / (stem + ".skeleton.json");
    std::optional<std::string> skeleton;
    if (fs::is_regular_file(skeletonPath)) {
        skeleton = engine::files::ReadAll(skeletonPath.string());
        if (!skeleton) return Failure{"cannot read " + skeletonPath.string()};
    }

    std::vector<engine::PackageAsset> entries;
    // Package entries use just two extensions, so "cat.JPEG" is stored as view.jpg.
    std::string viewExt = Lower(file.extension().string()) == ".png" ? ".png" : ".jpg";
    // A picture that already has the right size skips this block and is packed with its original
    // bytes, without being encoded again.
    if (view.image.width != kPictureWidth || view.image.height != kPictureHeight) {
        std::string size =
            std::to_string(view.image.width) + "x" + std::to_string(view.image.height);
        if (skeleton)
            return Failure{file.string() + " is " + size + ", not " +
                           std::to_string(kPictureWidth) + "x" + std::to_string(kPictureHeight) +
                           ", and its animation data is laid out for that size"};
        // A 2080x1387 picture has ratios 0.5 and 1, so it keeps its scale and loses 520 columns on
        // each side.
        view.image = CoverResize(view.image, kPictureWidth, kPictureHeight);
        std::string png = engine::EncodePng(view.image);
        if (png.empty()) return Failure{"cannot encode " + file.string()};
        *viewBytes = std::move(png);
        // The bytes are PNG from here on whatever the source was, so the entry's extension has to
        // change with them.
        viewExt = ".png";
        result.notes.push_back(stem + ": " + size + " scaled and cropped to fill " +
                               std::to_string(kPictureWidth) + "x" +
                               std::to_string(kPictureHeight));
    }
    entries.push_back({std::string("view") + viewExt, *viewBytes});

    std::map<std::string, engine::TexturePtr> textures;
    // The bitmap is passed without a move because the preview is still scaled from it further
    // down.
    textures["view"] = std::make_shared<engine::Texture>(view.image, "view");
    if (!skeleton) {
        skeleton = StillSkeleton();
        result.notes.push_back(stem + ": no animation data, a still idle written");
    }
    for (const std::string& name : ImagesNamedBy(*skeleton)) {
        auto path = FindExtraImage(dir, stem, name);
        if (!path) return Failure{stem + ": its animation data names the missing image " + name};
        auto bytes = engine::files::ReadAll(path->string());
        if (!bytes) return Failure{"cannot read " + path->string()};
        engine::ImageLoad image = engine::LoadImageBytes(*bytes, path->string());
        if (!image.Ok()) return Failure{image.error};
        // The decoded image serves only the parse check below; the package gets the file's own
        // bytes.
        textures[name] = std::make_shared<engine::Texture>(std::move(image.image), name);
        std::string ext = Lower(path->extension().string()) == ".png" ? ".png" : ".jpg";
        entries.push_back({name + ext, std::move(*bytes)});
    }
    // The game must be able to read what we ship.
    auto parsed = engine::SkeletonData::Parse(*skeleton, [&](const std::string& n) {
        // Names are answered only from the images collected for this package, so one that is not
        // among them resolves to null.
        auto it = textures.find(n);
        return it == textures.end() ? nullptr : it->second;
    });
    if (!parsed.data) return Failure{skeletonPath.string() + ": " + parsed.error};
    entries.push_back({"SkeletonData.json", std::move(*skeleton)});

    if (auto w = engine::WritePackage((out / id).string(), entries); !w) return Failure{w.Error()};

    fs::path givenPreview = dir / (stem + "_preview.jpg");
    // Half of 1387 is 693.5, so the height ratio 694/1387 is slightly above one half and wins; the
    // crop then takes less than one column off the width.
    engine::Bitmap preview = CoverResize(view.image, kPreviewWidth, kPreviewHeight);
    if (fs::is_regular_file(givenPreview)) {
        engine::ImageLoad given = engine::LoadImageFile(givenPreview.string());
        // A supplied preview is used only when it decodes and has the exact size; otherwise the
        // generated one is written in its place.
        if (given.Ok() && given.image.width == kPreviewWidth &&
            given.image.height == kPreviewHeight) {
            std::error_code ec;
            // Copying keeps the supplied JPEG's bytes unchanged, and overwriting lets the same
            // output folder be published into again.
            fs::copy_file(givenPreview, out / (id + "_preview.jpg"),
                          fs::copy_options::overwrite_existing, ec);
            if (ec) return Failure{"cannot copy " + givenPreview.string() + ": " + ec.message()};
            return result;
        }
    }
    std::string jpeg = engine::EncodeJpeg(preview, kPreviewQuality);
    if (jpeg.empty()) return Failure{"cannot encode the preview of " + id};
    if (auto w = WriteFile(out / (id + "_preview.jpg"), jpeg); !w) return Failure{w.Error()};
    return result;
}

}  // namespace

engine::Result<PublishReport> Publish(const PublishOptions& options) {
    fs::path dir(options.sourceDir), out(options.outDir);
    // These checks and the search for pictures come before any folder is created, so a call
    // refused by them leaves the output untouched.
    if (!fs::is_directory(dir)) return Failure{options.sourceDir + " is not a folder"};
    if (options.scramblingKey.empty()) return Failure{"no scrambling key"};
    // URLs are joined as base, slash, id, so trailing slashes are dropped first. A base made of
    // slashes alone ends up empty and is refused.
    std::string base = options.baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) return Failure{"no base URL"};

    std::vector<fs::path> pictures;
    for (const auto& e : fs::directory_iterator(dir)) {
        const fs::path& p = e.path();
        std::string stem = p.stem().string();
        // For a picture cat.png, the dot test leaves out further images such as cat.tail.png,
        // whose stem is "cat.tail", and the suffix test leaves out cat_preview.jpg.
        if (e.is_regular_file() && IsImageFile(p) && stem.find('.') == std::string::npos &&
            !stem.ends_with("_preview"))
            pictures.push_back(p);
    }
    // Directory order is unspecified, so sorting is what makes the ids repeatable. Adding a
    // picture shifts the ids of those sorted after it.
    std::sort(pictures.begin(), pictures.end());
    // A negative limit keeps the whole list, while 0 empties it and so ends in the error below.
    if (options.limit >= 0 && static_cast<int>(pictures.size()) > options.limit)
        pictures.resize(options.limit);
    if (pictures.empty()) return Failure{"no PNG or JPEG pictures in " + options.sourceDir};

    std::error_code ec;
    fs::create_directories(out / "api" / "tarrow", ec);
    if (ec) return Failure{"cannot create " + out.string() + ": " + ec.message()};

    PublishReport report;
    std::vector<ZEPT::JigsawChapterData> list;
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::string id = IdOf(static_cast<int>(i));
        auto one = PublishPicture(dir, pictures[i], id, out);
        if (!one) return Failure{one.Error()};
        for (auto& n : one->notes) report.notes.push_back(std::move(n));
        ZEPT::JigsawChapterData entry;
        // The first picture gets "chapter-1", the number 1 and files named jigsaw_001, while
        // chapterId keeps its file name without the extension.
        entry.id = "chapter-" + std::to_string(i + 1);
        entry.chapterId = pictures[i].stem().string();
        entry.previewImage = base + "/" + id + "_preview.jpg";
        entry.chapterIdInt = static_cast<int>(i + 1);
        entry.androidAsset = base + "/" + id;
        entry.iosAsset = entry.androidAsset;
        // The file clock's epoch is not fixed by the standard, so the time is converted to the
        // system clock. A time that cannot be read becomes 0 instead of ending the run.
        auto mtime = fs::last_write_time(pictures[i], ec);
        entry.modifyTime = ec ? 0
                              : std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::file_clock::to_sys(mtime).time_since_epoch())
                                    .count();
        list.push_back(std::move(entry));
        ++report.pictures;
    }

    // Shared animation defaults: the app's built-in list ships this package beside the pictures.
    engine::json::Json common = {
        {"pixelsPerUnit", 100}, {"startingAnimation", "idle"}, {"loop", true}};
    if (auto w = engine::WritePackage((out / "spine_common").string(),
                                      {{"common.json", engine::json::Dump(common)}});
        !w)
        return Failure{w.Error()};

    ZEPT::JigsawResponseData response;
    response.status = 0;
    response.msg = "ok";
    response.data = ZEPT::JigsawChapterDataList{list};
    // The whole catalogue is one page: 12 pictures give a total of 12, page 1 and a step of 12.
    response.totalCnt = static_cast<int>(list.size());
    response.page = 1;
    response.step = static_cast<int>(list.size());
    ZEPT::DataDecrypt scramble(options.scramblingKey);
    // Decrypt is given plain JSON here, and its output under the key is what the file holds.
    if (auto w = WriteFile(out / "api" / "tarrow" / "listChapters",
                           scramble.Decrypt(engine::json::Write(response)));
        !w)
        return Failure{w.Error()};
    return report;
}

}  // namespace content
