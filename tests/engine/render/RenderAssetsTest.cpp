/*
 * Writes small pictures to a temporary folder and checks how they are loaded, refused, cached and
 * decoded. The lower-level loaders return an ImageLoad holding either an image or an error text,
 * while the sprite functions return null and write to the log. Assets adds lookup by name within a
 * folder, and the tests set that folder and any options before the first lookup. The last two
 * tests overwrite a file after loading it to find out when its pixels are really read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/ImageIO.h"
#include "support/TestPaths.h"

using namespace engine;

namespace {

// Appends four bytes per pixel, so rgba ends up w * h * 4 long; a 3 x 2 picture has 24 bytes.
Bitmap Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Bitmap img{w, h, {}};
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, a});
    return img;
}

}  // namespace

TEST(RenderAssets, PngRoundTripKeepsPixels) {
    testing_support::TempDir dir;
    // An alpha of 40 also shows up a save that drops transparency or multiplies the colour by it.
    Bitmap img = Solid(3, 2, 10, 20, 30, 40);
    img.rgba[0] = 200;  // top-left pixel differs, so a row flip would show
    ASSERT_TRUE(SavePng(img, (dir / "x.png").string()));
    ImageLoad back = LoadImageFile((dir / "x.png").string());
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.image.width, 3);
    EXPECT_EQ(back.image.height, 2);
    EXPECT_EQ(back.image.rgba, img.rgba);
}

TEST(RenderAssets, MissingAndCorruptFilesAreErrorsNotCrashes) {
    testing_support::TempDir dir;
    std::ofstream(dir / "bad.png") << "not a picture";
    EXPECT_FALSE(LoadImageFile((dir / "none.png").string()).Ok());
    ImageLoad bad = LoadImageFile((dir / "bad.png").string());
    EXPECT_FALSE(bad.Ok());
    EXPECT_TRUE(bad.image.Empty());
    // Other picture kinds the image library could read are refused, whatever the file is named.
    std::ofstream(dir / "vector.png") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    EXPECT_NE(LoadImageFile((dir / "vector.png").string()).error.find("not a PNG or JPEG"),
              std::string::npos);
    // Starts like a JPEG but has no picture behind it, so matching opening bytes are not enough to
    // load.
    EXPECT_FALSE(LoadImageBytes("\xff\xd8\xff<svg", "truncated").Ok());
    // Captured from here on, so the single line counted below belongs to the sprite load and not
    // to the image loads above.
    Log::Capture log;
    EXPECT_EQ(LoadSpriteFile((dir / "bad.png").string()), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, which then fails the case's error check.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RenderAssets, PicturesDeclaringMoreThanTheLimitAreRefusedBeforeDecoding) {
    // The limit applies to each side, not to the pixel count: 16 x 3 has 48 pixels and passes,
    // while 17 x 3 is refused.
    const ImageLimits limits{16};
    const std::string png16 = EncodePng(Solid(16, 3, 1, 2, 3));
    const std::string jpeg16 = EncodeJpeg(Solid(3, 16, 1, 2, 3), 90);
    const std::filesystem::path corpus =
        testing_support::SourceDir() / "tests" / "fuzz" / "corpus" / "fuzz_image";
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;  // empty: decodes
    };
    // Cut at 20 bytes, the PNG keeps its 8-byte signature, the 8 bytes of chunk length and type
    // and the 4-byte width, but loses the height. The size therefore cannot be read, which is a
    // different error from being too large.
    const Case cases[] = {
        {"png at the limit", png16, ""},
        {"jpeg at the limit", jpeg16, ""},
        {"png one wider", EncodePng(Solid(17, 3, 1, 2, 3)), "declares 17 x 3 pixels"},
        {"jpeg one taller", EncodeJpeg(Solid(3, 17, 1, 2, 3), 90), "declares 3 x 17 pixels"},
        // A few hundred bytes that ask the decoder for gigabytes.
        {"huge jpeg", ReadFile(corpus / "huge_declared.jpg"), "declares 65496 x 65288"},
        {"huge png", ReadFile(corpus / "huge_declared.png"), "declares 60000 x 60000"},
        {"png cut in its header", png16.substr(0, 20), "cannot read the picture size"},
        {"jpeg without a frame", jpeg16.substr(0, 100), "cannot read the picture size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLoad load = LoadImageBytes(c.bytes, c.name, limits);
        // Tests the first character, so an empty text means the picture must load and there is no
        // error to search for.
        if (!*c.error) {
            EXPECT_TRUE(load.Ok()) << load.error;
            continue;
        }
        EXPECT_FALSE(load.Ok());
        EXPECT_NE(load.error.find(c.error), std::string::npos) << load.error;
    }
    EXPECT_TRUE(LoadImageBytes(EncodePng(Solid(1040, 1387, 1, 2, 3)), "picture").Ok())
        << "the default limit takes the game's largest picture";
}

TEST(RenderAssets, SpritesLoadByNameOnceAndMissingOnesLogOnce) {
    testing_support::TempDir dir;
    ASSERT_TRUE(SavePng(Solid(200, 100, 255, 0, 0), (dir / "dice_1.png").string()));
    World world;
    Assets& assets = world.Get<Assets>();
    assets.SetFolder(dir.Path());
    // 50 pixels per unit turns 200 x 100 pixels into 4 x 2 world units; the pivot is set to the
    // corner (0, 0).
    assets.SetSpriteSettings("dice_1", {50, {0, 0}, {}});

    SpritePtr s = assets.GetSprite("dice_1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, assets.GetSprite("dice_1")) << "cached";
    // The sprite and a lookup by texture name share one texture object, so the picture is not
    // loaded twice.
    EXPECT_EQ(s->texture, assets.GetTexture("dice_1"));
    EXPECT_EQ(s->rect, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(s->WorldSize(), (Vec2{4, 2})) << "per-name pixels per unit";
    EXPECT_EQ(s->pivot, (Vec2{0, 0}));

    Log::Capture log;
    // The first lookup logs the miss and the second stays silent, so code asking for a missing
    // sprite each frame does not flood the log.
    EXPECT_EQ(assets.GetSprite("dice_9"), nullptr);
    EXPECT_EQ(assets.GetSprite("dice_9"), nullptr);
    EXPECT_EQ(log.Count("Missing sprite: dice_9"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(RenderAssets, WithoutDecodingAtLoadOnlyTheSizeIsReadUntilThePixelsAreAskedFor) {
    testing_support::TempDir dir;
    ASSERT_TRUE(SavePng(Solid(200, 100, 255, 0, 0), (dir / "dice_1.png").string()));
    World world;
    Assets& assets = world.Get<Assets>();
    assets.SetFolder(dir.Path());
    // Has to be set before the sprite is first requested, since that request is the load it
    // changes.
    assets.decodeAtLoad = false;
    SpritePtr s = assets.GetSprite("dice_1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect, (Rect{0, 0, 200, 100}));
    // Changed after the load: the pixels read are the file's when they are first asked for.
    ASSERT_TRUE(SavePng(Solid(200, 100, 0, 0, 255), (dir / "dice_1.png").string()));
    // Blue instead of the original red proves that nothing was decoded at load. The new file keeps
    // the 200 x 100 size that the sprite's rect was built from.
    EXPECT_EQ(s->texture->Pixels().rgba, Solid(200, 100, 0, 0, 255).rgba);
}

// A mask only baked into clips is read when the first bake asks for it, even where every other
// picture is decoded at load, and is marked so that the window never uploads it.
TEST(RenderAssets, ABakeSourceIsReadWhenFirstBakedAndNeverMarkedForUpload) {
    testing_support::TempDir dir;
    ASSERT_TRUE(SavePng(Solid(64, 32, 255, 0, 0), (dir / "mask.png").string()));
    World world;
    Assets& assets = world.Get<Assets>();
    assets.SetFolder(dir.Path());
    TexturePtr mask = assets.GetBakeSource("mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->bakeSource);
    // The size is known before any pixels are decoded, so asking for it does not spoil the check
    // below.
    EXPECT_EQ(mask->Width(), 64);
    EXPECT_EQ(mask->Height(), 32);
    // Replaced while the texture is already held: had the load decoded it, the pixels would still
    // be red.
    ASSERT_TRUE(SavePng(Solid(64, 32, 0, 0, 255), (dir / "mask.png").string()));
    EXPECT_EQ(mask->Pixels().rgba, Solid(64, 32, 0, 0, 255).rgba) << "not decoded at load";
}
