#pragma once

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

namespace kvl {

// A launcher or link that names no existing program or item.
class EShortcutError : public std::runtime_error {
    Q_DECLARE_TR_FUNCTIONS(EShortcutError)

public:
    EShortcutError();
    // "ファイルを変換できません。"
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// What a shortcut stands for, as the full path of an existing item:
// - a symbolic link: its final target (every link on the way resolved);
// - a desktop launcher (a ".desktop" file with a "Desktop Entry" group): the
//   program its Exec line starts, looked up in PATH when the line names it
//   without a folder.
// Any other path comes back unchanged. Raises EShortcutError when a link's
// target or a launcher's program does not exist.
QString ResolveShortcutPath(const QString& path);

} // namespace kvl
