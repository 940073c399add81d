/*
 * Keeps the text's section filling whatever width the others leave, by listening to sectionResized
 * and refitting in answer. That section has two widths: the wished one in m_textWidth and the one
 * on screen, which Fit derives from it. The other sections keep their width in the header while
 * they show and in m_hiddenWidths while hidden, and SectionWidth and SetSectionWidth pick the
 * right place.
 */
#include "ui/mainwindow/header_layout.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace kvl {

namespace {

// Room around a column's text in the detail areas (they draw 4 pixels in).
constexpr int kTextPadding = 10;

} // namespace

THeaderLayout::THeaderLayout(QHeaderView* header, int textSection, QObject* parent)
    : QObject(parent), m_header(header), m_text(textSection),
      m_textWidth(header->sectionSize(textSection)) {
    connect(header, &QHeaderView::sectionResized, this,
            [this](int id, int, int newSize) { SectionResized(id, newSize); });
}

void THeaderLayout::SizeToContents(const QFont& font, const QStringList& samples) {
    const QFontMetrics metrics(font);
    for (int id = 0; id < m_header->count(); ++id) {
        QStyleOptionHeader option;
        option.initFrom(m_header);
        option.text = m_header->model()->headerData(id, Qt::Horizontal).toString();
        option.sortIndicator = QStyleOptionHeader::SortDown;
        option.section = id;
        int need = m_header->style()
                       ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), m_header)
                       .width();
        // A section without a sample is sized by its caption alone.
        if (id < samples.size() && !samples[id].isEmpty())
            need = std::max(need, metrics.horizontalAdvance(samples[id]) + kTextPadding);
        // Compared with the kept width, so a section is only ever widened here and a hidden one is
        // not taken for 0 wide.
        if (need > SectionWidth(id))
            SetSectionWidth(id, need);
    }
}

void THeaderLayout::Fit(int available) {
    m_available = available;
    const int others = m_header->length() - m_header->sectionSize(m_text);
    // With m_textWidth 200 and 900 available, others of 500 give 400; others of 800 give 200, and
    // the header runs 100 past the window.
    const int width = std::max(m_textWidth, available - others);
    if (width == m_header->sectionSize(m_text))
        return;
    // resizeSection reports back through SectionResized, which without the flag would store the
    // filled width as the wished one.
    m_fitting = true;
    m_header->resizeSection(m_text, width);
    m_fitting = false;
}

void THeaderLayout::SetDetailsShown(bool shown) {
    if (shown == m_detailsShown)
        return;
    m_detailsShown = shown;
    for (int id = 0; id < m_header->count(); ++id) {
        if (id == m_text)
            continue;
        // Read before hiding, because the header reports 0 for a hidden section.
        if (!shown)
            m_hiddenWidths[id] = m_header->sectionSize(id);
        m_header->setSectionHidden(id, !shown);
        if (shown)
            m_header->resizeSection(id, m_hiddenWidths.value(id, m_header->sectionSize(id)));
    }
    if (shown)
        m_hiddenWidths.clear();
    Fit(m_available);
}

int THeaderLayout::SectionWidth(int id) const {
    if (id == m_text)
        return m_textWidth;
    if (m_header->isSectionHidden(id))
        return m_hiddenWidths.value(id);
    return m_header->sectionSize(id);
}

void THeaderLayout::SetSectionWidth(int id, int width) {
    if (id == m_text) {
        m_textWidth = width;
        Fit(m_available);
    } else if (m_header->isSectionHidden(id)) {
        m_hiddenWidths[id] = width;
    } else {
        m_header->resizeSection(id, width);
    }
}

void THeaderLayout::SectionResized(int id, int newSize) {
    if (m_fitting)
        return;
    if (id == m_text) {
        m_textWidth = newSize;
        return;
    }
    // Another section took or gave width: the text's section follows.
    if (!m_header->isSectionHidden(id))
        Fit(m_available);
}

} // namespace kvl
