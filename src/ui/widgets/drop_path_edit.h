#pragma once

#include <QLineEdit>

namespace kvl {

// An edit box that takes a file dropped on it: the first dropped path, or for
// a link or a desktop launcher the item it stands for, becomes its text. A
// link whose target is missing is refused with a message and changes
// nothing.
class TDropPathEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TDropPathEdit(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

} // namespace kvl
