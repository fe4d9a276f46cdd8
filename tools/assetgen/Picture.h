#pragma once
// A jigsaw picture as the generator builds it: a still scene, the moving parts ("actors") drawn
// over it at rest, and the looping "idle" animation that moves them. The jigsaw image ("view")
// is the scene with every actor in its rest pose, so the animation starts from the very picture
// the player has just assembled.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Paint.h"

namespace assetgen {

// The 6 x 8 piece grid at 100 pixels per unit.
constexpr int kPictureWidth = 1040, kPictureHeight = 1387;

// Deterministic random numbers (splitmix64), one stream per picture.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform(double lo = 0, double hi = 1);
    int Int(int lo, int hi);  // both inclusive
    bool Chance(double p) { return Uniform() < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
    }

  private:
    uint64_t state_;
};

// Smooth value noise in 0..1 with features about one unit wide; Fbm adds octaves.
double Noise(double x, double y, uint32_t seed);
double Fbm(double x, double y, uint32_t seed, int octaves);

struct Key {
    double t;
    std::vector<double> v;
};

using ActorDrawFn = std::function<void(cairo_t* cr, int width, int height)>;

class Picture {
  public:
    explicit Picture(double length);
    cairo_t* Scene() { return sceneCr_.get(); }
    cairo_surface_t* SceneSurface() { return scene_.get(); }
    double Length() const { return length_; }

    // An actor of w x h pixels with its top-left at (x, y) in picture pixels (y down); `draw`
    // paints it with (0, 0) at its own top-left. Actors are drawn in the order added. An
    // additive actor is a glint: it lights the animation but is not part of the still view.
    void AddActor(const std::string& name, double x, double y, int w, int h,
                  const ActorDrawFn& draw, bool additive = false);
    // `stem` numbered past every actor already named so: layer names must be unique.
    std::string NextName(const std::string& stem) const;
    void Track(const std::string& layer, const std::string& property, std::vector<Key> keys,
               bool constant = false);

    // Gentle loops over the picture's length, sampled as linear keys. Offsets start at 0, so
    // the first frame is the view.
    void Sway(const std::string& layer, const std::string& property, std::vector<double> amplitude,
              double cycles, double phase = 0);
    // Alpha pulsing between lo and hi, `cycles` times per loop.
    void Pulse(const std::string& layer, double lo, double hi, double cycles, double phase);
    // A glint that lights up from nothing to `peak` and back over `duration` from `start`, dark
    // the rest of the loop.
    void Twinkle(const std::string& layer, double start, double duration, double peak);
    // Turns a whole number of times per loop (a windmill, a wheel).
    void Spin(const std::string& layer, double turns);

    // Writes <id>.png (the view), <id>.skeleton.json and the extra images it cuts from.
    bool Write(const std::filesystem::path& folder, const std::string& id,
               std::string& error) const;
    // The still picture: the scene with the actors at rest.
    Surface View() const;

  private:
    struct Actor {
        std::string name;
        double x, y;
        int w, h;
        bool additive;
        Surface pixels;
        int atlasX = 0, atlasY = 0;
    };
    Surface Atlas(std::vector<Actor>& placed) const;
    bool HasStillActors() const;

    double length_;
    Surface scene_;
    Context sceneCr_;
    std::vector<Actor> actors_;
    std::vector<std::string> tracks_;  // serialized JSON objects, in order
};

// Adds fine, deterministic texture over a whole surface so no area is flat.
void Grain(cairo_surface_t* surface, uint32_t seed, double strength);

struct PictureRecipe {
    std::string theme;
    std::function<void(Picture&, Rng&)> paint;
    double length;
};
// Every picture, in catalogue order: index 0 is jigsaw_001.
std::vector<PictureRecipe> AllPictures();

// Renders every picture into `folder` on a few threads; false with a message on the first
// error. With a sheet path, also writes a contact sheet of all views.
bool WritePictures(const std::filesystem::path& folder, const std::filesystem::path& sheet,
                   std::string& error);

}  // namespace assetgen
