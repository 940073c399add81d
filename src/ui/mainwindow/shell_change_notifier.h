#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kvl {

// Watches one folder, not its subfolders: files created, replaced, renamed
// or removed in it, and the writes in place to one file of it that the owner
// names. Reports on the thread it lives on, once for a burst of changes that
// follow each other closely (an editor's save is often several writes), so
// that a report never comes in the middle of a save and reports never
// overlap.
class TShellChangeNotifier : public QObject {
    Q_OBJECT

public:
    explicit TShellChangeNotifier(const QString& root, QObject* parent = nullptr);

    QString Root() const { return m_root; }
    // Also watches the file at path for writes in place. The watch follows
    // the path: after an editor has replaced the file by a new one, the new
    // file is watched.
    void WatchFile(const QString& path);

signals:
    void OnChange();

private:
    void Changed();
    void Settled();
    void RenewFileWatch();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_root;
    QString m_file;
};

} // namespace kvl
