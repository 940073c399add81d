#pragma once

#include <functional>

class QString;
class QWidget;

namespace kvl {

class TIniFile;

// The bounds and the state of a window in its ini section: Top, Left,
// Height and Width (written only while the window is normal, so that a
// maximized window keeps the bounds it had before) and WindowState (0
// normal, 1 minimized, 2 maximized). Missing keys keep the current values;
// a window with no stored place is left where the window system puts it.
void LoadFormBounds(const TIniFile& ini, const QString& section, QWidget* window);
void SaveFormBounds(TIniFile& ini, const QString& section, const QWidget* window);

// Opens the program's ini file, lets save write into it and brings the
// changes to disk; a failure is reported in a warning box.
void WriteFormSettings(const std::function<void(TIniFile&)>& save);

} // namespace kvl
