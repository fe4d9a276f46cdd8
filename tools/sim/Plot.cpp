/*
 * Draws the outcome of an autoplay run as one PNG with four panels, two histograms above each
 * other on the left and two curves on the right. DrawPlot sets up the surface and font, then hands
 * each panel's rectangle to Histogram or Curve, which find the data's range, let Frame draw the
 * axes for it and add the data in the same scale. Pixel y grows downward, so values are measured
 * up from the panel's bottom edge. The helpers share the context's current colour, and Text draws
 * in whatever colour was set last.
 */
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Autoplay.h"

namespace sim {
namespace {

constexpr int kWidth = 1400, kHeight = 1160;
constexpr double kMargin = 70;

// The rectangle spanned by the axes, in pixels from the image's top left; titles and labels lie
// outside it.
struct Panel {
    double x, y, w, h;
};

// `align` is the share of the text's width that lies left of x: 0 starts at x, 0.5 centres on it,
// 1 ends there. A text 40 wide at x = 100 with align 1 starts at 60. y is the baseline.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size, double align) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, x - ext.width * align, y);
    cairo_show_text(cr, text.c_str());
}

// Keeps tick labels short: 12345 becomes "12k", 2.5 stays "2.5", and 12.5 becomes "13", as
// decimals are kept just below 10.
std::string Number(double v) {
    if (v >= 10000) return std::to_string(static_cast<long long>(std::round(v / 1000))) + "k";
    if (v < 10 && std::round(v) != v) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", v);
        return text;
    }
    return std::to_string(static_cast<long long>(std::round(v)));
}

// Axes, a title and tick labels for data spanning [0, xMax] x [0, yMax].
void Frame(cairo_t* cr, const Panel& p, const std::string& title, const std::string& xLabel,
           const std::string& yLabel, double xMax, double yMax) {
    cairo_set_source_rgb(cr, 0.23, 0.2, 0.33);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, p.x, p.y + p.h);
    cairo_line_to(cr, p.x + p.w, p.y + p.h);
    cairo_stroke(cr);
    Text(cr, p.x + p.w / 2, p.y - 18, title, 20, 0.5);
    Text(cr, p.x + p.w / 2, p.y + p.h + 48, xLabel, 15, 0.5);
    Text(cr, p.x - 8, p.y - 4, yLabel, 15, 0.5);
    for (int i = 0; i <= 4; ++i) {
        // Five ticks at the quarters: an xMax of 200 is labelled 0, 50, 100, 150 and 200.
        double f = i / 4.0;
        Text(cr, p.x + f * p.w, p.y + p.h + 22, Number(f * xMax), 13, 0.5);
        Text(cr, p.x - 8, p.y + p.h - f * p.h + 5, Number(f * yMax), 13, 1.0);
        cairo_set_source_rgba(cr, 0.23, 0.2, 0.33, 0.12);
        cairo_move_to(cr, p.x, p.y + p.h - f * p.h);
        cairo_line_to(cr, p.x + p.w, p.y + p.h - f * p.h);
        cairo_stroke(cr);
        // Back to the solid colour after the faint grid line, or the next tick's labels would be
        // nearly invisible.
        cairo_set_source_rgb(cr, 0.23, 0.2, 0.33);
    }
}

// A histogram of whole numbers in equal bins from 0 to the largest (at most 20 bins).
void Histogram(cairo_t* cr, const Panel& p, const std::string& title, const std::string& xLabel,
               const std::vector<int>& values) {
    // At least 1, so empty or all-zero data still gives a usable range.
    const int most =
        values.empty() ? 1 : std::max(1, *std::max_element(values.begin(), values.end()));
    // Small ranges get one bin per number: a largest value of 3 makes four bins, 0 to 3.
    const int binCount = std::min(20, most + 1);
    std::vector<int> bins(binCount, 0);
    // With a largest value of 99 there are 20 bins of five numbers each, and 37 lands in 37 * 20 /
    // 100 = bin 7, which covers 35 to 39. The clamp puts negative values into the first bin.
    for (int v : values) bins[std::clamp(v * binCount / (most + 1), 0, binCount - 1)]++;
    // At least 1, because the bar heights are divided by it.
    const int tallest = std::max(1, *std::max_element(bins.begin(), bins.end()));
    Frame(cr, p, title, xLabel, "games", most + 1, tallest);
    cairo_set_source_rgb(cr, 0.91, 0.31, 0.36);
    for (int i = 0; i < binCount; ++i) {
        double h = p.h * bins[i] / tallest;
        // Each bar is inset by one pixel on both sides, which leaves a gap of two between
        // neighbours.
        cairo_rectangle(cr, p.x + i * p.w / binCount + 1, p.y + p.h - h, p.w / binCount - 2, h);
    }
    cairo_fill(cr);
}

// A line through value k at x = k + 1.
template <class T>
void Curve(cairo_t* cr, const Panel& p, const std::string& title, const std::string& xLabel,
           const std::string& yLabel, const std::vector<T>& curve) {
    // At least 1, so an empty curve draws bare axes without dividing by zero.
    const double xMax = std::max<size_t>(1, curve.size());
    const double yMax =
        curve.empty()
            ? 1
            : std::max(1.0, static_cast<double>(*std::max_element(curve.begin(), curve.end())));
    Frame(cr, p, title, xLabel, yLabel, xMax, yMax);
    cairo_set_source_rgb(cr, 0.24, 0.55, 0.91);
    cairo_set_line_width(cr, 2.5);
    for (size_t i = 0; i < curve.size(); ++i) {
        // Of four values the first lies at a quarter of the width and the last on the right edge,
        // which matches drops and games counted from 1.
        double x = p.x + p.w * (i + 1) / xMax, y = p.y + p.h - p.h * curve[i] / yMax;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

}  // namespace

bool DrawPlot(const AutoplayResult& result, const std::string& title, const std::string& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0.957, 0.902);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.23, 0.2, 0.33);
    Text(cr, kWidth / 2.0, 34, title + " (" + std::to_string(result.scores.size()) + " games)", 22,
         0.5);

    // Two rows of two panels: the scores on top, the pieces below.
    const double panelW = (kWidth - 3 * kMargin) / 2, rowH = (kHeight - 0.6 * kMargin) / 2,
                 panelH = rowH - 1.8 * kMargin;
    // Three margins share the width with two panels: (1400 - 210) / 2 = 595 each, so column 1
    // starts at 735 and ends at 1330. A row is (1160 - 42) / 2 = 559 high and its panel 433; the
    // rest holds the title and labels.
    auto panel = [&](int column, int row) {
        return Panel{kMargin + column * (kMargin + panelW), 1.3 * kMargin + row * rowH, panelW,
                     panelH};
    };
    Histogram(cr, panel(0, 0), "Final scores", "score", result.scores);
    Curve(cr, panel(1, 0), "Mean score after each drop (games still going)", "drop", "score",
          result.meanScoreByDrop);
    Histogram(cr, panel(0, 1), "Pieces collected per game", "pieces", result.pieces);
    Curve(cr, panel(1, 1), "Pictures unlocked after each game", "game", "pictures",
          result.unlockedByGame);

    cairo_destroy(cr);
    // A surface that could not be created carries its error along through the drawing calls, so
    // that failure shows up here as well.
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // The plot is the process's only drawing: drop Cairo's and the font library's caches, so leak
    // checkers see only the simulator's own allocations.
    cairo_debug_reset_static_data();
    // Must follow the reset above, because Cairo's font caches hold fontconfig objects. The reset
    // in turn needs the context and surface to be destroyed already.
    FcFini();
    return ok;
}

}  // namespace sim
