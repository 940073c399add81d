#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <Qsci/qscilexercustom.h>

namespace kvl {

// A highlighter that colours each line as a whole with one attribute (a
// QScintilla style) chosen by the line's number, and the path marks in it
// (separator characters) with the attribute named like the line's followed by
// "Mark", when there is one.
//
// Only the lines on screen are styled: the editor restyles them before each
// paint, so a colour that depends on state outside the text (an entry's
// status) is always current and styling costs no work for lines out of view.
class TMSynLineHighliter : public QsciLexerCustom {
    Q_OBJECT

public:
    // marks: the ASCII characters drawn with the mark attribute.
    explicit TMSynLineHighliter(const QByteArray& marks, QObject* parent = nullptr);

    const char* language() const override { return "KavolinLines"; }
    QString description(int style) const override;
    // The attribute's colour, made readable on a dark base (see
    // theme_colors.h); the base of the palette as the paper.
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    void styleText(int start, int end) override;

    // Takes the colours of the application's palette again (after a theme
    // change).
    void ApplyPalette();

    // Styles the 0-based lines first..last (clipped to the text).
    void RestyleLines(int first, int last);

    // Adds an attribute; an invalid colour leaves the text colour of the
    // editor. Returns its style number.
    int AddAttribute(const QString& name, const QColor& foreground = QColor());
    // Style number of an attribute, or -1.
    int AttributeIndex(const QString& name) const;
    int AttributeCount() const { return int(m_names.size()); }

protected:
    // The attribute of a 0-based line.
    virtual int GetLineAttribute(int line) const = 0;

private:
    int MarkAttribute(int lineAttribute) const;

    QByteArray m_marks;
    QList<QString> m_names;
    QList<QColor> m_colors;
    QHash<QString, int> m_index;
};

} // namespace kvl
