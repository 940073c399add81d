/*
 * SetText stores a text and an icon and asks for a repaint; paintEvent then decides from the text
 * itself how to draw them. An absolute path gets the icon of its item and ignores the stored one,
 * while any other text uses the stored icon or none.
 */
#include "ui/widgets/status_panel.h"

#include "core/model/file_helpers.h"
#include "core/platform/path_rules.h"

#include <QPainter>

namespace kvl {

namespace {
constexpr int kIconSize = 16;
} // namespace

TStatusPanel::TStatusPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StbMainPanel0"));
}

void TStatusPanel::SetText(const QString& text, const QIcon& icon) {
    m_text = text;
    m_icon = icon;
    update();
}

QSize TStatusPanel::sizeHint() const {
    return QSize(100, std::max(kIconSize + 2, fontMetrics().height() + 2));
}

void TStatusPanel::paintEvent(QPaintEvent*) {
    if (m_text.size() <= 1)
        return;
    QPainter painter(this);
    const bool isPath = IsAbsolutePath(m_text, NativeStyle());
    const QIcon icon = isPath ? GetShellIcon(m_text, false, false) : m_icon;
    // A path never comes this way, so its text keeps the same indent even when no icon was found.
    if (!isPath && icon.isNull()) {
        painter.drawText(QRect(5, 0, width() - 5, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
        return;
    }
    icon.paint(&painter, QRect(0, (height() - kIconSize) / 2, kIconSize, kIconSize));
    // The text starts after the 16 pixel icon and a gap of 2, and ends 2 before the right edge: a
    // panel 200 wide leaves it 180.
    const QRect textRect(18, 0, width() - 2 - 18, height());
    const Qt::TextElideMode elide = isPath ? Qt::ElideMiddle : Qt::ElideRight;
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_text, elide, textRect.width()));
}

} // namespace kvl
