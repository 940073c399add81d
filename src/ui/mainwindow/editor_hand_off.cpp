// The external editor hand-off of the command module: the text area's lines
// go to the work file, the editor is started on it, and every save of it
// comes back into the text area as an edit.
#include "core/model/file_helpers.h"
#include "core/settings/main_config.h"
#include "core/text/text_file.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/mainwindow/shell_change_notifier.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace kvl {

void TDtmAction::ActEditByEditorExecute() {
    if (!m_window || !m_scnEditByEditor)
        return;
    m_editorWatchArmed = false;
    QByteArray bytes;
    for (const QString& line : SplitLines(Edit()->text()))
        bytes += line.toUtf8() + '\n';
    const QString error = WritePrivateFile(m_editorWorkFile, bytes);
    if (!error.isEmpty()) {
        m_window->ShowMsg(
            tr("編集用の一時ファイル %1 に書き込めません。\n%2").arg(m_editorWorkFile, error),
            mtError);
        return;
    }
    m_editorFileStamp = ReadFileStamp(m_editorWorkFile);
    m_scnEditByEditor->WatchFile(m_editorWorkFile);
    try {
        const QString& editor = MainConfig().EditorPath;
        if (editor.isEmpty())
            ShellOpen(m_editorWorkFile);
        else
            StartProgram(editor, EditorArguments(MainConfig().EditorParam, m_editorWorkFile));
    } catch (const EFileSysError& failure) {
        // Which program was tried, before the system's reason.
        const QString& editor = MainConfig().EditorPath;
        const QString program = editor.isEmpty() ? tr("標準のテキストエディタ") : editor;
        QMessageBox::critical(
            m_window, QApplication::applicationDisplayName(),
            tr("外部エディタ「%1」を起動できません。\n%2").arg(program, failure.Message()));
        return;
    }
    m_editorWatchArmed = true;
}

void TDtmAction::ScnEditByEditorChange() {
    // One read-back at a time, none while the window holds outside input
    // back (a rename run is open): the save is read when they are over.
    if ((m_window && m_window->IntakeHeld()) || m_readingBack) {
        m_readBackPending = true;
        return;
    }
    m_readBackPending = false;
    if (!m_editorWatchArmed || !m_window)
        return;
    const std::optional<TFileStamp> stamp = ReadFileStamp(m_editorWorkFile);
    if (!stamp || stamp == m_editorFileStamp)
        return;
    m_editorFileStamp = stamp;
    m_readingBack = true;
    QFile file(m_editorWorkFile);
    const bool read = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? file.readAll() : QByteArray();
    if (!read || file.error() != QFileDevice::NoError) {
        m_window->ShowMsg(tr("編集用の一時ファイル %1 を読み込めません。\n%2")
                              .arg(m_editorWorkFile, file.errorString()),
                          mtError);
    } else if (const std::optional<QString> text = DecodeUtf8(bytes)) {
        const QString lines = SplitLines(*text).join(u'\n');
        if (lines != Edit()->text()) {
            Edit()->ReplaceAllText(lines);
            m_window->UpdateSelectionInfo();
        }
    } else {
        m_window->ShowMsg(tr("編集用の一時ファイルが UTF-8 で保存されていないため、"
                             "読み込みませんでした。\n"
                             "エディタで文字コードを UTF-8 にして保存し直してください。"),
                          mtWarning);
    }
    m_readingBack = false;
    if (m_readBackPending)
        ScnEditByEditorChange();
}

void TDtmAction::StopEditorWatch() {
    m_editorWatchArmed = false;
    delete m_scnEditByEditor;
    m_scnEditByEditor = nullptr;
    QFile::remove(m_editorWorkFile);
}

} // namespace kvl
