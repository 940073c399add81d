#pragma once

class QMenu;

namespace kvl {

// Makes a menu whose items carry a second column (a text after a tab, or a
// shortcut) exactly as wide as its longest first-column text plus its longest
// second-column text. Qt 6 reserves the second column's width in every item
// that follows the widest one and then adds it once more for the whole menu,
// so such a menu came out wider by a whole column. Submenus added later need
// their own call.
void UseMenuColumnStyle(QMenu* menu);

} // namespace kvl
