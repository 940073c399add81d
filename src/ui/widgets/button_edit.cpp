#include "ui/widgets/button_edit.h"

#include <QEvent>
#include <QToolButton>

namespace kvl {

namespace {
constexpr int kButtonWidth = 18;
// The width of a framed edit's border on each side.
constexpr int kFrameWidth = 2;
} // namespace

TButtonEdit::TButtonEdit(QWidget* parent) : QLineEdit(parent), m_button(new QToolButton(this)) {
    m_button->setObjectName(QStringLiteral("Button"));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->installEventFilter(this);
    LayoutButton();
}

void TButtonEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    LayoutButton();
}

bool TButtonEdit::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_button &&
        (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
        LayoutButton();
    return QLineEdit::eventFilter(watched, e);
}

void TButtonEdit::LayoutButton() {
    // Inside the border when the edit has one, else flush with the right edge.
    if (hasFrame())
        m_button->setGeometry(width() - kButtonWidth - kFrameWidth, kFrameWidth, kButtonWidth,
                              height() - 2 * kFrameWidth);
    else
        m_button->setGeometry(width() - kButtonWidth, 1, kButtonWidth, height() - 2);
    const QMargins margins = textMargins();
    const int right = m_button->isVisibleTo(this) ? kButtonWidth + 2 : 2;
    if (margins.right() != right)
        setTextMargins(margins.left(), margins.top(), right, margins.bottom());
}

} // namespace kvl
