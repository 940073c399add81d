/*
 * Keeps a table of named colour attributes and writes them as styles into the editor's text. An
 * attribute's style number is its place in the name and colour lists. The editor asks for a byte
 * range through styleText, which cuts it to the lines in view; RestyleLines then asks
 * GetLineAttribute for each line and splits the line into runs of text and marks. Colours are
 * worked out from the palette, and ApplyPalette has to run again when that changes.
 */
#include "ui/textarea/line_highlighter.h"

#include "ui/textarea/theme_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <Qsci/qsciscintilla.h>

namespace kvl {

TMSynLineHighliter::TMSynLineHighliter(const QByteArray& marks, QObject* parent)
    : QsciLexerCustom(parent), m_marks(marks) {}

int TMSynLineHighliter::AddAttribute(const QString& name, const QColor& foreground) {
    // Both lists grow together and nothing is removed, so a style number stays valid. When a name
    // is added twice, the index finds the later one.
    const int style = int(m_names.size());
    m_names.append(name);
    m_colors.append(foreground);
    m_index.insert(name, style);
    return style;
}

int TMSynLineHighliter::AttributeIndex(const QString& name) const {
    return m_index.value(name, -1);
}

QString TMSynLineHighliter::description(int style) const {
    return m_names.value(style);
}

QColor TMSynLineHighliter::defaultColor(int style) const {
    const QPalette palette = QGuiApplication::palette();
    // A style number outside the list gives an invalid colour and so the palette's text colour.
    const QColor color = m_colors.value(style);
    if (!color.isValid())
        return palette.color(QPalette::Text);
    // The caret's line is the lighter background in a dark theme: what reads
    // there reads on the base too.
    return ReadableOn(color, CaretLineColor(palette));
}

QColor TMSynLineHighliter::defaultPaper(int) const {
    return QGuiApplication::palette().color(QPalette::Base);
}

void TMSynLineHighliter::ApplyPalette() {
    setDefaultColor(QGuiApplication::palette().color(QPalette::Text));
    setDefaultPaper(defaultPaper(0));
    for (int style = 0; style < AttributeCount(); ++style) {
        setColor(defaultColor(style), style);
        setPaper(defaultPaper(style), style);
    }
}

int TMSynLineHighliter::MarkAttribute(int lineAttribute) const {
    // For an attribute "X" this looks up "XMark"; without it the marks look like the rest of the
    // line.
    const int mark = AttributeIndex(m_names.value(lineAttribute) + QLatin1String("Mark"));
    return mark >= 0 ? mark : lineAttribute;
}

void TMSynLineHighliter::styleText(int start, int end) {
    QsciScintilla* edit = editor();
    if (!edit)
        return;
    // Lines out of view are styled when they come into view.
    const int top = int(edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const int bottom = top + int(edit->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) + 1;
    const int first = int(edit->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int last = int(edit->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    RestyleLines(std::max(first, top), std::min(last, bottom));
}

void TMSynLineHighliter::RestyleLines(int first, int last) {
    QsciScintilla* edit = editor();
    if (!edit)
        return;
    first = std::max(first, 0);
    last = std::min(last, edit->lines() - 1);
    if (first > last)
        return;
    const long from = edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first);
    // The range includes the line break of its last line; the text's final line has none and ends
    // at the text's length.
    const long to = last + 1 < edit->lines()
                        ? edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last + 1)
                        : edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const QByteArray bytes = edit->bytes(int(from), int(to));
    // setStyling continues from here, each call where the one before ended. The runs below must
    // therefore cover each byte once and in order, or all later styles would shift.
    startStyling(int(from));
    // The bytes of the range, line by line; a UTF-8 byte that equals an ASCII
    // mark is always that character.
    qsizetype pos = 0;
    const qsizetype size = to - from;
    for (int line = first; line <= last && pos < size; ++line) {
        const int lineStyle = GetLineAttribute(line);
        const int markStyle = MarkAttribute(lineStyle);
        qsizetype end = bytes.indexOf('\n', pos);
        end = end < 0 ? size : end + 1;
        qsizetype run = pos;
        for (qsizetype k = pos; k < end; ++k) {
            if (m_marks.contains(bytes[k])) {
                // With "/" as a mark, the line "a/bc" and its line feed become 1 byte of line
                // style, 1 of mark style and 3 of line style. Two marks in a row leave no run
                // between them, hence the test.
                if (k > run)
                    setStyling(int(k - run), lineStyle);
                setStyling(1, markStyle);
                run = k + 1;
            }
        }
        if (end > run)
            setStyling(int(end - run), lineStyle);
        pos = end;
    }
}

} // namespace kvl
