/*
 * Turns a section click into a sort request that receivers can refuse, then moves the header's
 * arrow and announces the result. The state is kept by visual position while the header's signals
 * and indicator use logical indexes, so SectionClicked and SetMark convert between them.
 */
#include "ui/mainwindow/header_sorter.h"

#include <QHeaderView>

namespace kvl {

THeaderSorter::THeaderSorter(QObject* parent) : QObject(parent) {}

void THeaderSorter::SetActiveControl(QHeaderView* header) {
    // Drops the old header's connection, so that its clicks no longer sort.
    if (m_header)
        disconnect(m_header, nullptr, this, nullptr);
    m_header = header;
    if (m_header)
        connect(m_header, &QHeaderView::sectionClicked, this, &THeaderSorter::SectionClicked);
}

void THeaderSorter::SectionClicked(int logicalIndex) {
    if (!m_autoSort)
        return;
    ToggleSort(m_header->visualIndex(logicalIndex));
    // The header flips its own indicator on a click; the mark shows the
    // sorter's state, whatever the click led to.
    if (m_index >= 0 && m_direction != sdUnknown)
        SetMark(m_index, m_direction);
    else
        m_header->setSortIndicatorShown(false);
}

void THeaderSorter::SetDirection(THSDirection direction) {
    Sort(m_index, direction);
}

void THeaderSorter::ToggleSort(int index) {
    Sort(index, m_direction == sdUp && index == m_index ? sdDown : sdUp);
}

// The order matters: OnChanging runs before anything is stored, so a refusal leaves the old state
// and arrow in place, and OnChanged runs last, so receivers already read the new state.
void THeaderSorter::Sort(int index, THSDirection direction) {
    if (index == -1)
        return;
    bool allow = true;
    DoChanging(index, direction, allow);
    if (!allow)
        return;
    if (m_index != -1)
        ClearMark(m_index);
    m_index = index;
    m_direction = direction;
    SetMark(index, direction);
    DoChanged(m_index, m_direction);
}

void THeaderSorter::Release() {
    if (m_direction != sdUnknown) {
        ClearMark(m_index);
        m_direction = sdUnknown;
        // Without an index SetDirection does nothing until a section is sorted again.
        m_index = -1;
    }
    DoReleased();
}

void THeaderSorter::DoChanged(int index, THSDirection direction) {
    emit OnChanged(index, direction);
}

void THeaderSorter::DoChanging(int index, THSDirection direction, bool& allow) {
    // Receivers get a pointer to a local of Sort and must answer during the emit, since Sort reads
    // it right afterwards.
    emit OnChanging(index, direction, &allow);
}

void THeaderSorter::DoReleased() {
    emit OnReleased();
}

void THeaderSorter::ClearMark(int) {
    // The header has one indicator, shown on one section at a time.
    if (m_header)
        m_header->setSortIndicatorShown(false);
}

void THeaderSorter::SetMark(int index, THSDirection direction) {
    if (!m_header)
        return;
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(m_header->logicalIndex(index),
                               direction == sdUp ? Qt::AscendingOrder : Qt::DescendingOrder);
}

} // namespace kvl
