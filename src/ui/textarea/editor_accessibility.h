#pragma once

namespace kvl {

// QScintilla's accessible interface of an editor follows the caret as an
// offset in characters from the start of the text, and counts that offset
// anew, over every character before the caret, each time the editor updates
// (a keystroke, a scroll, a paint): in a long list every keystroke and
// scroll costs a pass over the text before the caret. Qt makes that
// interface for the focused editor whether or not anything listens.
//
// Once installed, an editor gets a plain widget interface instead while no
// assistive technology is active, and QScintilla's own interface (with its
// text) while one is; when one becomes active, the editors' plain
// interfaces are dropped, so that the next query makes QScintilla's.
// Installed once; later calls do nothing.
void InstallEditorAccessibility();

} // namespace kvl
