#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QString>
#include <QStringList>

class QHeaderView;
class QsciScintilla;

namespace kvl {

// Gives the text area the font; a font smaller than minPitch gets the
// difference as extra line spacing, so that lines keep a minimum height.
void ApplyEditorFont(QsciScintilla* edit, const QFont& font, int minPitch);

// The command-line parameters (arguments without the program itself), each
// followed by CR LF; empty without parameters.
QString GetParamText(const QStringList& arguments = QCoreApplication::arguments());

// The display position of the first header section with the given ID (its
// logical index), or -1.
int SectionIndexOfID(const QHeaderView* header, int id);

} // namespace kvl
