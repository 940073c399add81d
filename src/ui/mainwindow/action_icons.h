#pragma once

#include <QIcon>

namespace kvl {

// The command icon of an index of the image sets: the desktop theme's
// one-colour glyph of that meaning drawn in the palette's colours, else the
// theme's icon, or Qt's standard icon where the theme has none. Both sizes
// of the toolbar (16 and 32 pixels) come from the one icon. An index outside
// the sets gives no icon.
QIcon ActionIcon(int index);

} // namespace kvl
