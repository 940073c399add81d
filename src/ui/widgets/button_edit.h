#pragma once

#include <QLineEdit>

class QToolButton;

namespace kvl {

// A line edit with a button inside its right edge. Typed text never runs under
// the button; showing or hiding the button lays the edit out again. The
// button's click is the owner's to handle.
class TButtonEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TButtonEdit(QWidget* parent = nullptr);

    QToolButton* Button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LayoutButton();

    QToolButton* m_button;
};

} // namespace kvl
