// pipsaw-assetgen [--pictures] OUTPUT_DIR [--contact-sheet FILE] [--mask-sheet FILE]
// Draws every sprite and synthesizes every sound of the game into OUTPUT_DIR, or with --pictures
// the jigsaw pictures and their idle animations. The output depends
// only on this program: no clock, no unseeded randomness, so every run writes the same bytes.
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ContactSheet.h"
#include "Picture.h"
#include "SoundSet.h"
#include "SpriteSet.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pipsaw-assetgen [--pictures] OUTPUT_DIR [--contact-sheet FILE] "
                 "[--mask-sheet FILE]\n");
    return 2;
}

int Run(int argc, char** argv) {
    std::filesystem::path output, sheet, maskSheet;
    bool pictures = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--pictures")
            pictures = true;
        else if (arg == "--contact-sheet" && i + 1 < argc)
            sheet = argv[++i];
        else if (arg == "--mask-sheet" && i + 1 < argc)
            maskSheet = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && output.empty())
            output = arg;
        else
            return Usage();
    }
    if (output.empty()) return Usage();
    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    if (ec) {
        std::fprintf(stderr, "pipsaw-assetgen: cannot create %s: %s\n", output.c_str(),
                     ec.message().c_str());
        return 1;
    }

    using namespace assetgen;
    std::string error;
    if (pictures) {
        if (!WritePictures(output, sheet, error)) {
            std::fprintf(stderr, "pipsaw-assetgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("pipsaw-assetgen: %zu pictures in %s\n", AllPictures().size(), output.c_str());
        return 0;
    }
    SpriteSet sprites;
    for (auto generator :
         {AddDiceSprites, AddBoardSprites, AddEffectSprites, AddInterfaceSprites, AddIconSprites,
          AddCharacterSprites, AddJigsawSprites, AddGallerySprites, AddOfferSprites,
          AddTutorialSprites})
        generator(sprites);
    SoundSet sounds;
    AddSounds(sounds);

    if (!sprites.Write(output, error) || !sounds.Write(output, error)) {
        std::fprintf(stderr, "pipsaw-assetgen: %s\n", error.c_str());
        return 1;
    }
    auto writeSheet = [](const std::filesystem::path& file, const Surface& image) {
        if (file.empty() ||
            cairo_surface_write_to_png(image.get(), file.c_str()) == CAIRO_STATUS_SUCCESS)
            return true;
        std::fprintf(stderr, "pipsaw-assetgen: cannot write %s\n", file.c_str());
        return false;
    };
    if (!sheet.empty() && !writeSheet(sheet, ContactSheet(sprites))) return 1;
    if (!maskSheet.empty() && !writeSheet(maskSheet, JigsawMaskContactSheet())) return 1;
    std::printf("pipsaw-assetgen: %zu sprites, %zu sounds in %s\n", sprites.Sprites().size(),
                sounds.Sounds().size(), output.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int code = Run(argc, argv);
    // Drops Cairo's and the font library's caches so leak checkers see only our own allocations.
    cairo_debug_reset_static_data();
    FcFini();
    return code;
}
