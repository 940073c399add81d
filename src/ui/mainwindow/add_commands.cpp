// The commands that add files and folders to the list through a dialog.
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/mainwindow/tree_frame.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

namespace kvl {

// Falls through three choices: the folder remembered from the last add if it still exists, the
// tree's current path if it is a directory, and the home directory, so a deleted folder doesn't
// become the starting point.
QString TDtmAction::AddStartFolder() const {
    if (!m_lastAddFolder.isEmpty() && QFileInfo(m_lastAddFolder).isDir())
        return m_lastAddFolder;
    if (m_window && QFileInfo(m_window->TreeFrame()->Path()).isDir())
        return m_window->TreeFrame()->Path();
    return QDir::homePath();
}

void TDtmAction::ActFileAddExecute() {
    if (!m_window)
        return;
    const QStringList files =
        QFileDialog::getOpenFileNames(m_window, tr("ファイルを追加"), AddStartFolder());
    if (files.isEmpty())
        return;
    m_lastAddFolder = QFileInfo(files.first()).absolutePath();
    // The chosen paths travel as one string, one path per line.
    m_window->AddFiles(files.join(u'\n'));
}

void TDtmAction::ActFolderAddExecute() {
    if (!m_window)
        return;
    // Qt's own dialog, since the platform's cannot hold the check box.
    QFileDialog dialog(m_window, tr("フォルダを追加"), AddStartFolder());
    dialog.setObjectName(QStringLiteral("DlgFolderAdd"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    auto* entries = new QCheckBox(tr("フォルダ内のアイテムを追加する(&E)"), &dialog);
    entries->setObjectName(QStringLiteral("ChkFolderEntries"));
    entries->setChecked(m_addFolderEntries);
    // Row rowCount() is the first one below the dialog's own widgets, and the box spans all
    // columns. With another kind of layout it is not placed in the grid.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(entries, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Stored only after acceptance, so cancelling keeps the earlier choice.
    m_addFolderEntries = entries->isChecked();
    const QString folder = dialog.selectedFiles().first();
    // This is the parent of the chosen folder: after /a/b the next dialog opens in /a, beside it.
    m_lastAddFolder = QFileInfo(folder).absolutePath();
    m_window->AddFiles(folder, m_addFolderEntries);
}

} // namespace kvl
