// The command that takes in a folder's items whose names were written in a
// legacy encoding, to repair them.
#include "core/model/intake.h"
#include "core/model/legacy_intake.h"
#include "core/settings/main_config.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace kvl {

void TDtmAction::ActLegacyRepairExecute() {
    if (!m_window)
        return;
    // Qt's own dialog, since the platform's cannot hold the choices.
    QFileDialog dialog(m_window, tr("文字化けしたファイル名を修復"), AddStartFolder());
    dialog.setObjectName(QStringLiteral("DlgLegacyRepair"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    auto* label = new QLabel(tr("名前のエンコーディング(&G):"), &dialog);
    auto* encoding = new QComboBox(&dialog);
    encoding->setObjectName(QStringLiteral("CmbLegacyEncoding"));
    encoding->addItem(tr("CP932 (Windows の Shift_JIS)"), QStringLiteral("cp932"));
    encoding->addItem(QStringLiteral("EUC-JP"), QStringLiteral("euc-jp"));
    encoding->setCurrentIndex(m_legacyEncoding);
    label->setBuddy(encoding);
    auto* recursive = new QCheckBox(tr("サブフォルダ内のアイテムも追加する(&U)"), &dialog);
    recursive->setObjectName(QStringLiteral("ChkLegacyRecursive"));
    recursive->setChecked(m_legacyRecursive);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(encoding, row, 1, 1, grid->columnCount() - 1);
        grid->addWidget(recursive, row + 1, 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_legacyEncoding = encoding->currentIndex();
    m_legacyRecursive = recursive->isChecked();
    const QString folder = dialog.selectedFiles().first();
    m_lastAddFolder = QFileInfo(folder).absolutePath();
    m_window->AddLegacyFolder(
        folder,
        ParseLegacyEncoding(encoding->currentData().toString()).value_or(TLegacyEncoding::Cp932),
        m_legacyRecursive);
}

void TFrmMain::AddLegacyFolder(const QString& folder, TLegacyEncoding encoding, bool recursive) {
    int skipped = 0;
    int waiting = 0;
    QStringList unreadable;
    TIntakeItems items = LegacyFolderItems(folder, encoding, recursive, MainConfig().LoadHidden,
                                           &skipped, &waiting, &unreadable);
    if (skipped > 0)
        ShowMsg(MsgSkippedNames(skipped), mtWarning);
    if (waiting > 0)
        ShowMsg(MsgWaitingItems(waiting), mtInformation);
    if (!unreadable.isEmpty())
        ShowMsg(MsgUnreadableFolder(unreadable.first()), mtWarning);
    SortIntake(items, MainConfig().NaturalSort);
    AddItems(std::move(items), encoding);
}

} // namespace kvl
