/*
 * Builds jigsaw pictures in memory and exports them as PNG images plus a JSON description of their
 * layers and idle animation. A Picture gathers a painted scene, actors and serialized tracks;
 * Write flattens them into the view, packs the actors into one atlas and ties the images together
 * in the JSON. WritePictures drives this on worker threads: paint a recipe, grain the scene,
 * write, and keep a thumbnail if a contact sheet is wanted. Seeds come from the picture's index,
 * so the result does not depend on which worker takes it.
 */
#include "Picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include <png.h>

namespace assetgen {

namespace {

using Json = nlohmann::ordered_json;

// Mixes a lattice point and a seed into 32 bits. The arithmetic is unsigned, so overflow simply
// wraps and negative coordinates are fine.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
                 static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Keeps the low 24 bits, giving 0 up to just below 1.
double Unit(uint32_t h) {
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// Three decimals are plenty for keys and keep the JSON readable.
double Round3(double v) {
    return std::round(v * 1000) / 1000;
}

// A single component becomes a bare number and several become an array: {0.5} is written as 0.5,
// {12, 0} as a two-element list.
Json Values(const std::vector<double>& v) {
    if (v.size() == 1) return Round3(v[0]);
    Json a = Json::array();
    for (double x : v) a.push_back(Round3(x));
    return a;
}

// Straight RGBA rows from Cairo's premultiplied ARGB.
void WriteRows(png_structp png, const unsigned char* data, int w, int h, int stride,
               png_bytep row) {
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = in[x], a = p >> 24;
            auto straight = [&](int shift) {
                // Undoes the premultiplication with rounding: colour 64 at alpha 128 gives (64 *
                // 255 + 64) / 128 = 128. Alpha 0 has no colour to recover and must not reach the
                // division.
                uint32_t c = (p >> shift) & 0xFF;
                return static_cast<png_byte>(a ? (c * 255 + a / 2) / a : 0);
            };
            row[x * 4] = straight(16);
            row[x * 4 + 1] = straight(8);
            row[x * 4 + 2] = straight(0);
            row[x * 4 + 3] = static_cast<png_byte>(a);
        }
        png_write_row(png, row);
    }
}

// False when libpng reports an error, which it does by jumping back here.
bool Encode(png_structp png, png_infop info, FILE* file, cairo_surface_t* surface, png_bytep row) {
    // setjmp returns 0 at first and non-zero when libpng jumps back. The jump skips destructors,
    // which is why the row buffer belongs to the caller and nothing that owns memory is created
    // below.
    if (setjmp(png_jmpbuf(png))) return false;
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    WriteRows(png, cairo_image_surface_get_data(surface), w, h,
              cairo_image_surface_get_stride(surface), row);
    png_write_end(png, nullptr);
    return true;
}

// Cairo's own writer compresses hard and tries every filter on every row, which made PNG
// writing most of the run; one filter and a light level cost a little size and save most of it.
bool WritePng(cairo_surface_t* surface, const std::filesystem::path& path, std::string& error) {
    // The pixels are read straight from memory, so pending Cairo drawing has to land there first.
    cairo_surface_flush(surface);
    // Set in advance so that each failing exit already carries the message; only success clears
    // it.
    error = "cannot write " + path.string();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(cairo_image_surface_get_width(surface)) * 4);
    bool ok = false;
    if (info) {
        png_set_compression_level(png, 4);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
        ok = Encode(png, info, file, surface, row.data());
    }
    // Reached after success and failure alike, and copes with either pointer being null.
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that it runs even when encoding failed. Buffered data may only reach
    // the disk here, so its result counts too.
    ok = std::fclose(file) == 0 && ok;
    if (ok) error.clear();
    return ok;
}

}  // namespace

// Steps the state by a fixed amount and scrambles a copy, so a value depends only on the seed and
// the number of earlier calls. An extra draw anywhere changes all that follow in that stream.
uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits are as many as a double holds exactly; they give a fraction from 0 up to but not
// including 1.
double Rng::Uniform(double lo, double hi) {
    return lo + (hi - lo) * ((Next() >> 11) / static_cast<double>(1ull << 53));
}

// Int(0, 2) takes the remainder by 3 and yields 0, 1 or 2. hi must not be below lo, so Pick needs
// a non-empty list.
int Rng::Int(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

double Noise(double x, double y, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = Unit(Hash(ix, iy, seed)), b = Unit(Hash(ix + 1, iy, seed));
    double c = Unit(Hash(ix, iy + 1, seed)), d = Unit(Hash(ix + 1, iy + 1, seed));
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Dividing by the summed weights keeps the result in 0..1: three octaves weigh 0.5, 0.25 and
// 0.125, together 0.875. At least one octave is required. The factor 2.03 keeps the finer lattices
// from lining up with the coarser one at each cell.
double Fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(x, y, seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

void Grain(cairo_surface_t* surface, uint32_t seed, double strength) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            double broad = Fbm(x / 70.0, y / 70.0, seed, 3) - 0.5;
            double fine = Unit(Hash(x, y, seed ^ 0xABCDu)) - 0.5;
            // Scales brightness about 1. Both noises are centred on 0, so at strength 0.07 the
            // factor stays between roughly 0.93 and 1.07.
            double f = 1 + strength * (broad * 1.4 + fine * 0.5);
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            auto channel = [&](int shift) {
                double v = ((p >> shift) & 0xFF) * f;
                // Premultiplied colour may not exceed its alpha, hence the upper limit; fully
                // transparent pixels stay at 0.
                return static_cast<uint32_t>(std::clamp(v, 0.0, static_cast<double>(a)));
            };
            row[x] = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
        }
    }
    // Tells Cairo that the pixels changed behind its back.
    cairo_surface_mark_dirty(surface);
}

// The context is created from scene_, so scene_ must stay declared before sceneCr_ in the class.
Picture::Picture(double length)
    : length_(length),
      scene_(NewSurface(kPictureWidth, kPictureHeight)),
      sceneCr_(cairo_create(scene_.get())) {}

// Runs draw before returning, so a callback may capture the caller's locals by reference. Rounding
// the position to whole pixels lets View copy the actor without resampling it.
void Picture::AddActor(const std::string& name, double x, double y, int w, int h,
                       const ActorDrawFn& draw, bool additive) {
    Actor a{name, std::round(x), std::round(y), w, h, additive, NewSurface(w, h)};
    {
        Context cr(cairo_create(a.pixels.get()));
        draw(cr.get(), w, h);
    }
    cairo_surface_flush(a.pixels.get());
    actors_.push_back(std::move(a));
}

// Counts the actors whose name begins with the stem, so with "cloud1" present the next is
// "cloud2". Only added actors count: two calls with no AddActor between them return the same name.
std::string Picture::NextName(const std::string& stem) const {
    int count = 0;
    for (const Actor& a : actors_)
        if (a.name.rfind(stem, 0) == 0) ++count;
    return stem + std::to_string(count + 1);
}

// Keys are written in the order given, without sorting, so callers pass ascending times. The track
// is kept as text and parsed again by Write, which keeps the JSON type out of the header.
void Picture::Track(const std::string& layer, const std::string& property, std::vector<Key> keys,
                    bool constant) {
    Json t = {{"layer", layer}, {"property", property}};
    if (constant) t["interp"] = "constant";
    Json k = Json::array();
    for (const Key& key : keys) k.push_back({{"t", Round3(key.t)}, {"v", Values(key.v)}});
    t["keys"] = std::move(k);
    tracks_.push_back(t.dump());
}

// Writes 25 keys including both ends. Subtracting the sine of the phase makes the first offset 0
// for any phase, and scale and alpha vary around 1 instead of 0. Amplitude 40 with one cycle and
// phase 0 gives 40 at a quarter, -40 at three quarters and 0 at the end. The loop closes only for
// a whole number of cycles.
void Picture::Sway(const std::string& layer, const std::string& property,
                   std::vector<double> amplitude, double cycles, double phase) {
    constexpr int kSamples = 24;
    bool multiplied = property == "scale" || property == "alpha";
    std::vector<Key> keys;
    for (int i = 0; i <= kSamples; ++i) {
        double t = length_ * i / kSamples;
        double s =
            std::sin(2 * M_PI * (cycles * i / kSamples + phase)) - std::sin(2 * M_PI * phase);
        std::vector<double> v;
        for (double a : amplitude) v.push_back((multiplied ? 1 : 0) + a * s);
        keys.push_back({t, v});
    }
    Track(layer, property, std::move(keys));
}

// Phase 0 starts at lo and phase 0.5 at hi. As in Sway, cycles must be whole for the last key to
// match the first.
void Picture::Pulse(const std::string& layer, double lo, double hi, double cycles, double phase) {
    constexpr int kSamples = 24;
    std::vector<Key> keys;
    for (int i = 0; i <= kSamples; ++i) {
        double s = 0.5 - 0.5 * std::cos(2 * M_PI * (cycles * i / kSamples + phase));
        keys.push_back({length_ * i / kSamples, {lo + (hi - lo) * s}});
    }
    Track(layer, "alpha", std::move(keys));
}

// Rises in 40 % of the duration and fades in the rest: start 2, duration 1 and length 8 give keys
// at 0, 2, 2.4, 3 and 8. The glint must fit inside the loop, or the times stop ascending.
void Picture::Twinkle(const std::string& layer, double start, double duration, double peak) {
    Track(layer, "alpha",
          {{0, {0}},
           {start, {0}},
           {start + duration * 0.4, {peak}},
           {start + duration, {0}},
           {length_, {0}}});
}

// Two turns become -720 degrees at the end of the loop; a fractional count would make it jump on
// restart.
void Picture::Spin(const std::string& layer, double turns) {
    Track(layer, "rotation", {{0, {0}}, {length_, {-360 * turns}}});
}

bool Picture::HasStillActors() const {
    return std::any_of(actors_.begin(), actors_.end(), [](const Actor& a) { return !a.additive; });
}

Surface Picture::View() const {
    Surface view = NewSurface(kPictureWidth, kPictureHeight);
    Context cr(cairo_create(view.get()));
    cairo_set_source_surface(cr.get(), scene_.get(), 0, 0);
    cairo_paint(cr.get());
    for (const Actor& a : actors_) {
        if (a.additive) continue;
        cairo_set_source_surface(cr.get(), a.pixels.get(), a.x, a.y);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(view.get());
    return view;
}

// Shelf packing, tallest first, with a gap so sampling never bleeds between actors.
Surface Picture::Atlas(std::vector<Actor>& placed) const {
    constexpr int kGap = 2, kWidth = 1024;
    std::vector<size_t> order(placed.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indices leaves `placed` in drawing order, which Write relies on for the layers. The
    // stable sort keeps equal heights in the order added.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return placed[a].h > placed[b].h; });
    int x = 0, y = 0, shelf = 0, width = kWidth;
    // An actor wider than the default widens the atlas, so each one fits on a shelf of its own.
    for (const Actor& a : placed) width = std::max(width, a.w);
    for (size_t i : order) {
        Actor& a = placed[i];
        // Widths 600, 500 and 300 with heights 300, 200 and 100: the second would end at 1102, so
        // it opens a shelf at y = 302, and the third joins it at x = 502. The atlas becomes 502
        // high.
        if (x + a.w > width) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        a.atlasX = x;
        a.atlasY = y;
        x += a.w + kGap;
        shelf = std::max(shelf, a.h);
    }
    Surface atlas = NewSurface(width, std::max(1, y + shelf));
    Context cr(cairo_create(atlas.get()));
    for (const Actor& a : placed) {
        cairo_set_source_surface(cr.get(), a.pixels.get(), a.atlasX, a.atlasY);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(atlas.get());
    return atlas;
}

bool Picture::Write(const std::filesystem::path& folder, const std::string& id,
                    std::string& error) const {
    Surface view = View();
    if (!WritePng(view.get(), folder / (id + ".png"), error)) return false;

    Json layers = Json::array();
    if (HasStillActors()) {
        // The actors move, so the animation needs the scene without them underneath.
        if (!WritePng(scene_.get(), folder / (id + ".scene.png"), error)) return false;
        layers.push_back({{"name", "scene"}, {"image", "scene"}});
    } else {
        layers.push_back({{"name", "view"}});
    }
    std::vector<Actor> placed;
    // Copies the actors because Atlas stores positions in them and this method is const. The
    // pixels are shared: the added reference is the one the copy's Surface later releases.
    for (const Actor& a : actors_)
        placed.push_back({a.name, a.x, a.y, a.w, a.h, a.additive,
                          Surface(cairo_surface_reference(a.pixels.get()))});
    if (!placed.empty()) {
        Surface atlas = Atlas(placed);
        if (!WritePng(atlas.get(), folder / (id + ".sprites.png"), error)) return false;
    }
    for (const Actor& a : placed) {
        // The position is the actor's centre measured from the picture's centre, y up. A 200 x 100
        // actor at (100, 50) gets (-320, 593.5).
        Json layer = {{"name", a.name},
                      {"image", "sprites"},
                      {"rect", {a.atlasX, a.atlasY, a.w, a.h}},
                      {"position",
                       {Round3(a.x + a.w / 2.0 - kPictureWidth / 2.0),
                        Round3(kPictureHeight / 2.0 - (a.y + a.h / 2.0))}}};
        if (a.additive) layer["blend"] = "additive";
        layers.push_back(std::move(layer));
    }
    Json tracks = Json::array();
    for (const std::string& t : tracks_) tracks.push_back(Json::parse(t));
    Json doc = {{"size", {kPictureWidth, kPictureHeight}},
                {"pixelsPerUnit", 100},
                {"image", "view"},
                {"layers", std::move(layers)},
                {"animations", {{"idle", {{"length", length_}, {"tracks", std::move(tracks)}}}}}};
    std::ofstream out(folder / (id + ".skeleton.json"), std::ios::binary);
    out << doc.dump(1) << '\n';
    if (!out) {
        error = "cannot write " + (folder / (id + ".skeleton.json")).string();
        return false;
    }
    return true;
}

namespace {

// A thumbnail is the picture at one fifth: 1040 / 5 = 208 and 1387 / 5 is cut to 277.
constexpr int kSheetColumns = 6, kThumbW = 208, kThumbH = 277, kSheetGap = 16, kSheetLabel = 26;

Surface Thumbnail(cairo_surface_t* view) {
    Surface thumb = NewSurface(kThumbW, kThumbH);
    Context cr(cairo_create(thumb.get()));
    cairo_scale(cr.get(), static_cast<double>(kThumbW) / kPictureWidth,
                static_cast<double>(kThumbH) / kPictureHeight);
    cairo_set_source_surface(cr.get(), view, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_surface_flush(thumb.get());
    return thumb;
}

bool WriteSheet(const std::vector<Surface>& thumbs, const std::filesystem::path& path,
                std::string& error) {
    int count = static_cast<int>(thumbs.size());
    // Rounds up, so 13 pictures take 3 rows. The seventh thumbnail starts the second row.
    int rows = (count + kSheetColumns - 1) / kSheetColumns;
    int cellW = kThumbW + kSheetGap, cellH = kThumbH + kSheetLabel + kSheetGap;
    int width = kSheetGap + kSheetColumns * cellW, height = kSheetGap + rows * cellH;
    Surface sheet = NewSurface(width, height);
    Context cr(cairo_create(sheet.get()));
    cairo_rectangle(cr.get(), 0, 0, width, height);
    SetColor(cr.get(), Hex(0x2E2A3D));
    cairo_fill(cr.get());
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 15);
    for (int i = 0; i < count; ++i) {
        double x = kSheetGap + (i % kSheetColumns) * cellW,
               y = kSheetGap + (i / kSheetColumns) * cellH;
        cairo_set_source_surface(cr.get(), thumbs[i].get(), x, y);
        cairo_paint(cr.get());
        char label[32];
        std::snprintf(label, sizeof label, "jigsaw_%03d", i + 1);
        cairo_move_to(cr.get(), x, y + kThumbH + 18);
        SetColor(cr.get(), Hex(0xF2F0F7));
        cairo_show_text(cr.get(), label);
    }
    cairo_surface_flush(sheet.get());
    return WritePng(sheet.get(), path, error);
}

}  // namespace

bool WritePictures(const std::filesystem::path& folder, const std::filesystem::path& sheet,
                   std::string& error) {
    std::vector<PictureRecipe> recipes = AllPictures();
    // Sized up front so that each worker writes only to its own index and needs no lock.
    std::vector<std::string> errors(recipes.size());
    std::vector<Surface> thumbs(recipes.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker.
        for (size_t i = next++; i < recipes.size(); i = next++) {
            Picture picture(recipes[i].length);
            Rng rng(0x51C7u + i * 7919u);
            recipes[i].paint(picture, rng);
            // Grain goes on after painting and before Write, and touches the scene alone; actors
            // keep their smooth pixels.
            Grain(picture.SceneSurface(), static_cast<uint32_t>(i) + 17u, 0.07);
            char id[32];
            std::snprintf(id, sizeof id, "jigsaw_%03zu", i + 1);
            if (picture.Write(folder, id, errors[i]) && !sheet.empty())
                thumbs[i] = Thumbnail(picture.View().get());
        }
    };
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    // Reports the first failure in catalogue order, whichever happened first. Past this point each
    // thumbnail the sheet needs exists.
    for (const std::string& e : errors)
        if (!e.empty()) {
            error = e;
            return false;
        }
    return sheet.empty() || WriteSheet(thumbs, sheet, error);
}

}  // namespace assetgen
