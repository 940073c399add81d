#pragma once

#include <QColor>

class QPalette;

namespace kvl {

// Colours of the text area under the desktop's palette. The designed colours
// were chosen for a white background; on a dark one each foreground is made
// lighter, keeping its hue, until it reads well.

// The contrast ratio of two colours by their relative luminance (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);
// Whether text on the colour is normally drawn light (a dark theme).
bool IsDarkBackground(const QColor& background);
// The foreground itself on a light background; on a dark one the foreground
// made lighter until its contrast ratio against the background is at least
// 4.5.
QColor ReadableOn(const QColor& foreground, const QColor& background);
// The background of the caret's line: the designed pale blue on a light
// base, a slightly lighter base in a dark theme.
QColor CaretLineColor(const QPalette& palette);

} // namespace kvl
