/*
 * Turns the toolbars of a window's top area into a list of places (identifier, width, row break)
 * and back, so that an ini section can keep their layout. Places reads the list from the live
 * geometry and Arrange rebuilds the area from one. Saving writes what Places returns; loading lays
 * the stored values over it and passes the result to Arrange. Identifiers index m_bands, which
 * stays as constructed, while m_order holds the identifiers by position and changes with each
 * Arrange.
 */
#include "ui/settings/cool_bar.h"

#include "core/settings/ini_file.h"

#include <QMainWindow>
#include <algorithm>

namespace kvl {

namespace {

QString BandKey(const TCoolBar* bar, int position, const char* what) {
    return bar->objectName() + QStringLiteral("_Band%1").arg(position) + QLatin1String(what);
}

} // namespace

TCoolBand::TCoolBand(QWidget* parent) : QToolBar(parent) {
    setAllowedAreas(Qt::TopToolBarArea);
    setFloatable(false);
}

void TCoolBand::SetBandWidth(int width) {
    m_bandWidth = qMax(width, 0);
    updateGeometry();
}

QSize TCoolBand::sizeHint() const {
    QSize hint = QToolBar::sizeHint();
    // A given width below the band's minimum is raised to that minimum, and 0 leaves the toolbar's
    // own hint.
    if (m_bandWidth > 0)
        hint.setWidth(qMax(m_bandWidth, minimumSizeHint().width()));
    return hint;
}

TCoolBar::TCoolBar(QMainWindow* window, const QList<TCoolBand*>& bands)
    : QObject(window), m_window(window), m_bands(bands) {
    // The name begins each ini key, as in CbrMain_Band0Width, so layouts stored under another name
    // are not found.
    setObjectName(QStringLiteral("CbrMain"));
    for (int id = 0; id < bands.size(); ++id)
        m_order.append(id);
}

QList<TCoolBar::TBandPlace> TCoolBar::Places() const {
    QList<int> order = m_order;
    // Once laid out, where the bands stand tells their order (the user may
    // have dragged them); a hidden band keeps the place it was given.
    const bool laidOut =
        m_window->isVisible() &&
        std::all_of(m_bands.begin(), m_bands.end(), [](TCoolBand* b) { return b->isVisible(); });
    // One hidden band is enough to skip the sort, and then all bands keep the order of m_order.
    if (laidOut) {
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            const QRect ra = m_bands[a]->geometry(), rb = m_bands[b]->geometry();
            return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
        });
    }
    QList<TBandPlace> places;
    for (int pos = 0; pos < order.size(); ++pos) {
        TCoolBand* band = m_bands[order[pos]];
        const bool brk = pos > 0 && m_window->toolBarBreak(band);
        int width = band->isVisible() ? band->width() : band->sizeHint().width();
        // With this band at x 0 and the next one of its row at x 260, the width is 260 even if the
        // band itself is only 200 wide.
        if (laidOut && pos + 1 < order.size() && !m_window->toolBarBreak(m_bands[order[pos + 1]]))
            width = m_bands[order[pos + 1]]->x() - band->x();
        places.append({order[pos], width, brk});
    }
    return places;
}

// Each identifier must index m_bands and occur once: it is used unchecked, and a band left out
// stays removed from the window.
void TCoolBar::Arrange(const QList<TBandPlace>& places) {
    const bool updates = m_window->updatesEnabled();
    m_window->setUpdatesEnabled(false);
    QList<bool> hidden;
    for (TCoolBand* band : m_bands) {
        // Read before removeToolBar, which hides the band. The list is indexed by identifier, not
        // by position.
        hidden.append(band->isHidden());
        m_window->removeToolBar(band);
    }
    m_order.clear();
    for (int pos = 0; pos < places.size(); ++pos) {
        const TBandPlace& place = places[pos];
        TCoolBand* band = m_bands[place.ID];
        // The break goes in before the band, because it starts a new row for what is added after
        // it.
        if (pos > 0 && place.Break)
            m_window->addToolBarBreak(Qt::TopToolBarArea);
        m_window->addToolBar(Qt::TopToolBarArea, band);
        const bool endsRow = pos + 1 == places.size() || places[pos + 1].Break;
        band->SetBandWidth(endsRow ? 0 : place.Width);
        band->setHidden(hidden[place.ID]);
        m_order.append(place.ID);
    }
    m_window->setUpdatesEnabled(updates);
}

void LoadCoolBarLayout(const TIniFile& ini, const QString& section, TCoolBar* bar) {
    QList<TCoolBar::TBandPlace> places = bar->Places();
    bool stored = false;
    QList<bool> seen(places.size(), false);
    for (int pos = 0; pos < places.size(); ++pos) {
        TCoolBar::TBandPlace& place = places[pos];
        for (const char* what : {"ID", "Width", "Break"})
            stored = stored || ini.ValueExists(section, BandKey(bar, pos, what));
        place.ID = ini.ReadInteger(section, BandKey(bar, pos, "ID"), place.ID);
        place.Width = ini.ReadInteger(section, BandKey(bar, pos, "Width"), place.Width);
        place.Break = ini.ReadBool(section, BandKey(bar, pos, "Break"), place.Break);
        // The range is tested before seen is indexed. Leaving here drops the half-read list before
        // Arrange has touched a band: identifiers 1, 1, 2 end the loop at position 1.
        if (place.ID < 0 || place.ID >= places.size() || seen[place.ID])
            return;
        seen[place.ID] = true;
    }
    if (stored)
        bar->Arrange(places);
}

void SaveCoolBarLayout(TIniFile& ini, const QString& section, const TCoolBar* bar) {
    const QList<TCoolBar::TBandPlace> places = bar->Places();
    for (int pos = 0; pos < places.size(); ++pos) {
        ini.WriteInteger(section, BandKey(bar, pos, "ID"), places[pos].ID);
        ini.WriteInteger(section, BandKey(bar, pos, "Width"), places[pos].Width);
        ini.WriteBool(section, BandKey(bar, pos, "Break"), places[pos].Break);
    }
}

} // namespace kvl
