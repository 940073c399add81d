/*
 * Three independent helpers without shared state: one sets the font and line height of the text
 * area, one joins the command-line parameters into text, one finds where a header section is
 * displayed.
 */
#include "ui/mainwindow/kvl_util.h"

#include <QHeaderView>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace kvl {

void ApplyEditorFont(QsciScintilla* edit, const QFont& font, int minPitch) {
    edit->setFont(font);
    if (QsciLexer* lexer = edit->lexer()) {
        lexer->setDefaultFont(font);
        lexer->setFont(font, -1);
    }
    const int size = font.pointSize();
    // With minPitch 12, a 9 point font gives 3 extra: 1 above the text and 2 below.
    const int extra = size < minPitch ? minPitch - size : 0;
    edit->SendScintilla(QsciScintillaBase::SCI_SETEXTRAASCENT, extra / 2);
    edit->SendScintilla(QsciScintillaBase::SCI_SETEXTRADESCENT, extra - extra / 2);
}

QString GetParamText(const QStringList& arguments) {
    QString text;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        text += arguments[i] + QLatin1String("\r\n");
    return text;
}

int SectionIndexOfID(const QHeaderView* header, int id) {
    if (id < 0 || id >= header->count())
        return -1;
    return header->visualIndex(id);
}

} // namespace kvl
