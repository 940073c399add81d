#include "ui/dialogs/frm_rename_base.h"

#include "ui/dialogs/ui_thread.h"

#include <QShowEvent>

namespace kvl {

TFrmRenameBase::TFrmRenameBase(QWidget* parent) : TMForm<QDialog>(parent) {}

void TFrmRenameBase::showEvent(QShowEvent* e) {
    KVL_ASSERT_UI_THREAD();
    TMForm<QDialog>::showEvent(e);
    if (!e->spontaneous())
        Initialize();
}

} // namespace kvl
