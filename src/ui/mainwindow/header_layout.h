#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

class QFont;
class QHeaderView;

namespace kvl {

// Widths of the main window's header sections. Each section starts wide
// enough for its caption with the sort mark and for a typical text of its
// column. The text's own section takes the width the others leave in the
// window, never less than the width the user gave it. While the detail
// columns are hidden, only the text's section shows (over the text).
class THeaderLayout : public QObject {
    Q_OBJECT

public:
    THeaderLayout(QHeaderView* header, int textSection, QObject* parent = nullptr);

    // Widens the sections whose caption (with the sort mark) or sample text
    // (samples[id], drawn in the font) does not fit their width.
    void SizeToContents(const QFont& font, const QStringList& samples);
    // Lets the text's section take the width left of available.
    void Fit(int available);
    void SetDetailsShown(bool shown);
    // The width the user gave a section (of a hidden one too; the text's
    // section without what it took to fill the window).
    int SectionWidth(int id) const;
    void SetSectionWidth(int id, int width);

private:
    // A section's width changed: by the user, or by the layout itself.
    void SectionResized(int id, int newSize);

    QHeaderView* m_header;
    int m_text;
    int m_textWidth;
    int m_available = 0;
    bool m_fitting = false;
    bool m_detailsShown = true;
    // The widths of the sections hidden with the detail columns.
    QHash<int, int> m_hiddenWidths;
};

} // namespace kvl
