/*
 * Restores a window's bounds and state from the ini section named by its objectName, and writes
 * them back. DoCreate loads and DoDestroy saves; in between, event() records position and size
 * while the window is in the normal state, so that a window closed maximized or minimized still
 * stores the bounds to return to. The explicit instantiations at the end let the template bodies
 * live here, and a further base class would need its own.
 */
#include "ui/settings/m_form.h"

#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <climits>
#include <type_traits>

namespace kvl {

namespace {

const QString kTop = QStringLiteral("Top");
const QString kLeft = QStringLiteral("Left");
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
const QString kWindowState = QStringLiteral("WindowState");

// The part of a window's top that must lie on a screen: enough of the title
// bar to take hold of it.
constexpr int kGripHeight = 16;
constexpr int kGripWidth = 64;

// One screen alone must show enough of the strip; parts on two screens are not added up. A frame
// 800 wide at x = 1870 on a 1920-pixel screen shares 50 columns, fewer than 64, and is refused. A
// frame narrower than 64 must be visible over its whole width.
bool TopOnScreen(const QRect& frame) {
    const QRect top(frame.topLeft(), QSize(frame.width(), qMin(frame.height(), 2 * kGripHeight)));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(top);
        if (shared.width() >= qMin(frame.width(), kGripWidth) &&
            shared.height() >= qMin(top.height(), kGripHeight))
            return true;
    }
    return false;
}

// Width and height are maximized separately: screens of 1920x1080 and 1200x1600 give 1920x1600.
// Without a screen the size stays invalid, which LoadSettings takes as no limit.
QSize LargestScreen() {
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->availableGeometry().size());
    return largest;
}

// A stored integer, or INT_MIN when the key is missing or no number.
int StoredInt(const TIniFile& ini, const QString& section, const QString& key) {
    // Zero or -1 could not mark a missing key, since a screen left of or above the primary one has
    // negative coordinates.
    return ini.ReadInteger(section, key, INT_MIN);
}

} // namespace

template <class TBase> QString TMForm<TBase>::GetIniFileName() const {
    return IniFilePath();
}

template <class TBase> bool TMForm<TBase>::IsNormal() const {
    return !(this->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

template <class TBase> int TMForm<TBase>::StoredWindowState() const {
    const Qt::WindowStates states = this->windowState();
    // Minimized is tested first, so a window that is both minimized and maximized is stored as 1.
    // Full screen alone is stored as 0.
    if (states & Qt::WindowMinimized)
        return 1;
    return states & Qt::WindowMaximized ? 2 : 0;
}

template <class TBase> void TMForm<TBase>::ApplyWindowState(int state) {
    const Qt::WindowStates kept =
        this->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    switch (state) {
    case 0:
        this->setWindowState(kept);
        break;
    case 1:
        if (!std::is_base_of_v<QDialog, TBase>)
            this->setWindowState(kept | Qt::WindowMinimized);
        break;
    case 2:
        this->setWindowState(kept | Qt::WindowMaximized);
        break;
    default:
        break;
    }
}

template <class TBase> void TMForm<TBase>::LoadSettings(const TIniFile& ini) {
    const QString section = this->objectName();
    const int top = StoredInt(ini, section, kTop);
    const int left = StoredInt(ini, section, kLeft);
    const int height = StoredInt(ini, section, kHeight);
    const int width = StoredInt(ini, section, kWidth);
    const QSize screen = LargestScreen();
    QSize size = this->size();
    if (width > 0)
        size.setWidth(screen.isValid() ? qMin(width, screen.width()) : width);
    if (height > 0)
        size.setHeight(screen.isValid() ? qMin(height, screen.height()) : height);
    this->resize(size);
    // Read back rather than copied from size, because resize() keeps within the window's minimum
    // and maximum size.
    m_normalSize = this->size();
    if (top != INT_MIN && left != INT_MIN && TopOnScreen(QRect(QPoint(left, top), this->size()))) {
        this->move(left, top);
        m_normalPos = this->pos();
    }
    // The state comes last, so that a maximized window already has its normal bounds to return to.
    ApplyWindowState(ini.ReadInteger(section, kWindowState, StoredWindowState()));
}

template <class TBase> void TMForm<TBase>::SaveSettings(TIniFile& ini) const {
    const QString section = this->objectName();
    const bool normal = IsNormal();
    const QSize size = normal ? this->size() : m_normalSize;
    // A window that is hidden or not in the normal state uses the recorded position. If there is
    // none, Top and Left in the ini file are not written.
    const std::optional<QPoint> pos =
        normal && this->isVisible() ? std::optional<QPoint>(this->pos()) : m_normalPos;
    if (pos) {
        ini.WriteInteger(section, kTop, pos->y());
        ini.WriteInteger(section, kLeft, pos->x());
    }
    if (size.isValid()) {
        ini.WriteInteger(section, kHeight, size.height());
        ini.WriteInteger(section, kWidth, size.width());
    }
    ini.WriteInteger(section, kWindowState, StoredWindowState());
}

template <class TBase> void TMForm<TBase>::DoCreate() {
    const TIniFile ini(GetIniFileName());
    LoadSettings(ini);
}

template <class TBase> void TMForm<TBase>::DoDestroy() {
    TIniFile ini(GetIniFileName());
    SaveSettings(ini);
    // The error is caught here because this may run during destruction, where an escaping
    // exception would end the program.
    try {
        ini.UpdateFile();
    } catch (const EIniWriteError& error) {
        QMessageBox::warning(this->isVisible() ? this : nullptr,
                             QApplication::applicationDisplayName(), error.Message());
    }
}

template <class TBase> bool TMForm<TBase>::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A hidden window keeps the geometry it had when it was hidden.
        if (IsNormal() && (this->isVisible() || e->type() == QEvent::Hide)) {
            // Moves and resizes before the first show are not recorded. Hide is admitted by its
            // type, since isVisible() is already false when it arrives.
            m_normalPos = this->pos();
            m_normalSize = this->size();
        }
        break;
    default:
        break;
    }
    return TBase::event(e);
}

template class TMForm<QMainWindow>;
template class TMForm<QDialog>;

} // namespace kvl
