// Runs the picture generator the way the build does and checks what it wrote: every jigsaw
// picture at the board's size with detail in every piece, animation data the engine reads and
// that loops from the still picture, and the same bytes on every run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

constexpr int kPictures = 30, kWidth = 1040, kHeight = 1387, kColumns = 6, kRows = 8;

int RunGenerator(const std::string& args) {
    return testing_support::RunProgram("pipsaw-assetgen", args).code;
}

std::string Id(int number) {
    std::string digits = std::to_string(number);
    return "jigsaw_" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

struct PieceStats {
    double mean[3] = {0, 0, 0};
    double spread = 0;  // standard deviation of luminance
};

// Statistics of one cell of the 6 x 8 grid the picture is cut into.
PieceStats Piece(const engine::Bitmap& img, int col, int row) {
    int x0 = col * img.width / kColumns, x1 = (col + 1) * img.width / kColumns;
    int y0 = row * img.height / kRows, y1 = (row + 1) * img.height / kRows;
    PieceStats s;
    double sum = 0, sq = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            for (int c = 0; c < 3; ++c) s.mean[c] += p[c];
            sum += l;
            sq += l * l;
            ++n;
        }
    for (double& m : s.mean) m /= n;
    s.spread = std::sqrt(sq / n - (sum / n) * (sum / n));
    return s;
}

class Pictures : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The suite makes the pictures once for all these tests (a CTest fixture); run alone,
        // the program makes its own.
        if (const char* made = std::getenv("PIPSAW_PICTURES")) {
            out_ = fs::path(made) / "pictures";
            sheet_ = fs::path(made) / "sheet.png";
            code_ = fs::is_directory(out_) ? 0 : 1;
            return;
        }
        dir_ = new testing_support::TempDir("pipsaw-pictures");
        out_ = dir_->Path() / "pictures";
        sheet_ = dir_->Path() / "sheet.png";
        fs::create_directory(out_);
        code_ = RunGenerator("--pictures '" + out_.string() + "' --contact-sheet '" +
                             sheet_.string() + "'");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(code_, 0) << "pipsaw-assetgen --pictures failed"; }
    static const fs::path& Out() { return out_; }

    // Reads the animation from the files publish packs; `asked` collects the image names used.
    static engine::SkeletonData::LoadResult LoadAnimation(const std::string& id,
                                                          std::set<std::string>* asked) {
        auto images = [&](const std::string& name) -> engine::TexturePtr {
            if (asked) asked->insert(name);
            fs::path file = Out() / (name == "view" ? id + ".png" : id + "." + name + ".png");
            auto img = engine::LoadImageFile(file.string());
            if (!img.Ok()) return nullptr;
            return std::make_shared<engine::Texture>(std::move(img.image), name);
        };
        return engine::SkeletonData::Parse(ReadFile(Out() / (id + ".skeleton.json")), images);
    }

    static testing_support::TempDir* dir_;
    static fs::path out_, sheet_;
    static int code_;
};
testing_support::TempDir* Pictures::dir_ = nullptr;
fs::path Pictures::out_, Pictures::sheet_;
int Pictures::code_ = -1;

TEST_F(Pictures, EveryPictureIsFullSizeWithDetailInEveryPiece) {
    for (int i = 1; i <= kPictures; ++i) {
        SCOPED_TRACE(Id(i));
        auto img = engine::LoadImageFile((Out() / (Id(i) + ".png")).string());
        ASSERT_TRUE(img.Ok()) << img.error;
        ASSERT_EQ(img.image.width, kWidth);
        ASSERT_EQ(img.image.height, kHeight);
        // Opaque: a jigsaw picture has no holes.
        for (size_t p = 3; p < img.image.rgba.size(); p += 4 * 997)
            ASSERT_EQ(img.image.rgba[p], 255);
        // No flat piece, and the pieces do not all look alike.
        std::set<int> looks;
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                PieceStats s = Piece(img.image, col, row);
                EXPECT_GT(s.spread, 4.0) << "flat piece at " << col << "," << row;
                looks.insert(static_cast<int>(s.mean[0] / 16) << 8 |
                             static_cast<int>(s.mean[1] / 16) << 4 |
                             static_cast<int>(s.mean[2] / 16));
            }
        EXPECT_GE(looks.size(), 6u);
    }
}

TEST_F(Pictures, PicturesDifferFromEachOther) {
    std::set<std::string> seen;
    for (int i = 1; i <= kPictures; ++i) seen.insert(ReadFile(Out() / (Id(i) + ".png")));
    EXPECT_EQ(seen.size(), static_cast<size_t>(kPictures));
}

// The idle animation is read by the engine from the files the package will hold, starts from the
// still picture (nothing that is part of it has moved at time 0), moves something, and ends where
// it starts so its loop has no jump.
TEST_F(Pictures, IdleAnimationLoopsFromTheStillPicture) {
    for (int i = 1; i <= kPictures; ++i) {
        std::string id = Id(i);
        SCOPED_TRACE(id);
        std::set<std::string> asked;
        auto loaded = LoadAnimation(id, &asked);
        ASSERT_TRUE(loaded.data) << loaded.error;
        const auto& data = *loaded.data;
        EXPECT_EQ(data.Size().x, kWidth);
        EXPECT_EQ(data.Size().y, kHeight);
        const auto* idle = data.FindAnimation("idle");
        ASSERT_NE(idle, nullptr);
        ASSERT_GT(idle->length, 0);
        // Every extra image is used, so the package carries nothing dead.
        for (const auto& entry : fs::directory_iterator(Out())) {
            std::string name = entry.path().filename().string();
            if (name.rfind(id + ".", 0) != 0 || entry.path().extension() != ".png" ||
                name == id + ".png")
                continue;
            std::string image = name.substr(id.size() + 1, name.size() - id.size() - 5);
            EXPECT_TRUE(asked.count(image)) << name << " is not used by the animation";
        }

        std::vector<engine::SkeletonData::Pose> start, end, base, middle;
        data.Sample(idle, 0, start);
        data.Sample(idle, idle->length, end);
        data.Sample(nullptr, 0, base);
        data.Sample(idle, idle->length * 0.37f, middle);
        ASSERT_EQ(start.size(), data.Layers().size());
        bool moves = false;
        for (size_t l = 0; l < start.size(); ++l) {
            const auto& layer = data.Layers()[l];
            SCOPED_TRACE(layer.name);
            auto near = [](const engine::SkeletonData::Pose& a,
                           const engine::SkeletonData::Pose& b) {
                return std::abs(a.position.x - b.position.x) < 0.01f &&
                       std::abs(a.position.y - b.position.y) < 0.01f &&
                       std::abs(std::fmod(a.rotation - b.rotation, 360.0f)) < 0.01f &&
                       std::abs(a.scale.x - b.scale.x) < 1e-3f &&
                       std::abs(a.scale.y - b.scale.y) < 1e-3f &&
                       std::abs(a.alpha - b.alpha) < 1e-3f;
            };
            EXPECT_TRUE(near(start[l], end[l]));
            if (layer.blend == engine::BlendMode::Alpha) {
                EXPECT_TRUE(near(start[l], base[l]));
            }
            moves = moves || !near(middle[l], base[l]);
        }
        EXPECT_TRUE(moves);
    }
}

// Drawn by the engine, the first frame of the idle animation is the still picture: every layer
// sits where it was cut from and no glint is lit yet.
TEST_F(Pictures, FirstFrameDrawsTheStillPicture) {
    engine::SoftwareOutput output(kWidth, kHeight);
    for (int i = 1; i <= kPictures; ++i) {
        std::string id = Id(i);
        SCOPED_TRACE(id);
        auto loaded = LoadAnimation(id, nullptr);
        ASSERT_TRUE(loaded.data) << loaded.error;
        engine::DrawList list;
        auto toScreen = engine::Affine::Trs({kWidth / 2.0f, kHeight / 2.0f, 0}, 0, {1, 1, 1});
        loaded.data->Emit(loaded.data->FindAnimation("idle"), 0, toScreen,
                          engine::Color{1, 1, 1, 1}, list);
        output.Present(list, engine::Color{0, 0, 0, 1});
        auto view = engine::LoadImageFile((Out() / (id + ".png")).string());
        ASSERT_TRUE(view.Ok()) << view.error;
        const auto& a = output.Frame().rgba;
        const auto& b = view.image.rgba;
        ASSERT_EQ(a.size(), b.size());
        size_t off = 0;
        for (size_t p = 0; p < a.size(); p += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[p + c] - b[p + c]));
            if (d > 24) ++off;
        }
        // Sampling may soften a layer's outline by a pixel; a misplaced layer differs by far more.
        EXPECT_LT(off, a.size() / 4 / 1000) << off << " pixels differ";
    }
}

TEST_F(Pictures, SecondRunWritesTheSameBytes) {
    testing_support::TempDir again("pipsaw-pictures-again");
    ASSERT_EQ(RunGenerator("--pictures '" + again.Path().string() + "'"), 0);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(Out())) {
        ++files;
        std::string name = entry.path().filename().string();
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(again / name)) << name;
    }
    EXPECT_GE(files, 2 * kPictures);
}

TEST_F(Pictures, ContactSheetShowsThemAll) {
    auto img = engine::LoadImageFile(sheet_.string());
    ASSERT_TRUE(img.Ok()) << img.error;
    EXPECT_GT(img.image.width, 1000);
    EXPECT_GT(img.image.height, 1000);
}

TEST(PicturesCli, UnwritableFolderFails) {
    testing_support::TempDir dir("pipsaw-pictures-cli");
    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(RunGenerator("--pictures '" + (dir / "file").string() + "'"), 1);
}

}  // namespace
