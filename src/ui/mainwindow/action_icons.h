#pragma once

#include <QIcon>

namespace kvl {

// The command icon of an index of the image sets: the desktop theme's icon
// of that meaning, or Qt's standard icon where the theme has none. Both sizes
// of the toolbar (16 and 32 pixels) come from the one icon. An index outside
// the sets gives no icon.
QIcon ActionIcon(int index);

} // namespace kvl
