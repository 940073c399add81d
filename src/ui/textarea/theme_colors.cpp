/*
 * Measures contrast by relative luminance, and from that measure decides whether a background is
 * dark, how far to lighten a foreground and how to tint the caret's line.
 */
#include "ui/textarea/theme_colors.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace kvl {

namespace {

constexpr double kReadableContrast = 4.5;

// Alpha is ignored, so a translucent colour counts as opaque.
double Luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share) {
    auto mix = [share](int a, int b) {
        return int(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The larger luminance goes on top, so argument order does not matter: white and black give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkBackground(const QColor& background) {
    // Where white text reads better than black.
    return ContrastRatio(background, Qt::white) > ContrastRatio(background, Qt::black);
}

QColor ReadableOn(const QColor& foreground, const QColor& background) {
    if (!IsDarkBackground(background) || ContrastRatio(foreground, background) >= kReadableContrast)
        return foreground;
    // Lighter in small steps of HSL lightness, so that blue stays blue.
    float hue, saturation, lightness, alpha;
    foreground.getHslF(&hue, &saturation, &lightness, &alpha);
    QColor lighter = foreground;
    // The target is reachable: a dark background has a luminance below about 0.179, so white, at
    // lightness 1, reaches at least 1.05 / 0.229 = 4.58.
    while (lightness < 1.0f && ContrastRatio(lighter, background) < kReadableContrast) {
        lightness = std::min(1.0f, lightness + 0.02f);
        lighter = QColor::fromHslF(hue, saturation, lightness, alpha);
    }
    return lighter;
}

QColor CaretLineColor(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    if (!IsDarkBackground(base))
        return QColor(240, 248, 255);
    // A tenth of the way to the text colour: channels 30 and 220 give 49.
    return Mix(base, palette.color(QPalette::Text), 0.1);
}

} // namespace kvl
