#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Autoplay.h"

namespace sim {
namespace {

constexpr int kWidth = 1400, kHeight = 620;
constexpr double kMargin = 70;

struct Panel {
    double x, y, w, h;
};

void Text(cairo_t* cr, double x, double y, const std::string& text, double size, double align) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, x - ext.width * align, y);
    cairo_show_text(cr, text.c_str());
}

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
        double f = i / 4.0;
        Text(cr, p.x + f * p.w, p.y + p.h + 22, Number(f * xMax), 13, 0.5);
        Text(cr, p.x - 8, p.y + p.h - f * p.h + 5, Number(f * yMax), 13, 1.0);
        cairo_set_source_rgba(cr, 0.23, 0.2, 0.33, 0.12);
        cairo_move_to(cr, p.x, p.y + p.h - f * p.h);
        cairo_line_to(cr, p.x + p.w, p.y + p.h - f * p.h);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.23, 0.2, 0.33);
    }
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

    const double panelW = (kWidth - 3 * kMargin) / 2, panelH = kHeight - 2.4 * kMargin;
    const Panel left{kMargin, 1.3 * kMargin, panelW, panelH};
    const Panel right{2 * kMargin + panelW, 1.3 * kMargin, panelW, panelH};

    // Score distribution: 20 equal bins up to the best score.
    constexpr int kBins = 20;
    const int best =
        result.scores.empty()
            ? 1
            : std::max(1, *std::max_element(result.scores.begin(), result.scores.end()));
    int bins[kBins] = {};
    for (int s : result.scores) bins[std::min(kBins - 1, s * kBins / (best + 1))]++;
    const int tallest = std::max(1, *std::max_element(bins, bins + kBins));
    Frame(cr, left, "Final scores", "score", "games", best, tallest);
    cairo_set_source_rgb(cr, 0.91, 0.31, 0.36);
    for (int i = 0; i < kBins; ++i) {
        double h = left.h * bins[i] / tallest;
        cairo_rectangle(cr, left.x + i * left.w / kBins + 1, left.y + left.h - h,
                        left.w / kBins - 2, h);
    }
    cairo_fill(cr);

    // Mean score over drops.
    const auto& curve = result.meanScoreByDrop;
    const double xMax = std::max<size_t>(1, curve.size());
    const double yMax =
        curve.empty() ? 1 : std::max(1.0, *std::max_element(curve.begin(), curve.end()));
    Frame(cr, right, "Mean score after each drop (games still going)", "drop", "score", xMax, yMax);
    cairo_set_source_rgb(cr, 0.24, 0.55, 0.91);
    cairo_set_line_width(cr, 2.5);
    for (size_t i = 0; i < curve.size(); ++i) {
        double x = right.x + right.w * (i + 1) / xMax,
               y = right.y + right.h - right.h * curve[i] / yMax;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);

    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // The plot is the process's only drawing: drop Cairo's and the font library's caches, so leak
    // checkers see only the simulator's own allocations.
    cairo_debug_reset_static_data();
    FcFini();
    return ok;
}

}  // namespace sim
